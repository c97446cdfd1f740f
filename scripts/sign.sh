#!/usr/bin/env bash
# Signs a Windows file (pelomar.exe, pelomar.msi) with Authenticode, with
# Debian's osslsigncode, when the build is given a certificate:
#   PELOMAR_SIGN_PKCS12     the certificate and its key, a PKCS#12 file
#   PELOMAR_SIGN_PASSWORD   its password
#   PELOMAR_SIGN_TIMESTAMP  a timestamp server's URL (optional; with it the
#                           signature stays valid after the certificate expires)
# Without PELOMAR_SIGN_PKCS12 it signs nothing and says so.
#   sign.sh FILE [DESCRIPTION URL]
set -euo pipefail
file=$1
description=${2:-Pelomar}
url=${3:-}
if [[ -z "${PELOMAR_SIGN_PKCS12:-}" ]]; then
    echo "not signed: $(basename "$file") (no PELOMAR_SIGN_PKCS12)"
    exit 0
fi
[[ -r "$PELOMAR_SIGN_PKCS12" ]] || { echo "sign.sh: cannot read $PELOMAR_SIGN_PKCS12" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The password goes through a private file, not the command line.
umask 077
printf '%s' "${PELOMAR_SIGN_PASSWORD:-}" >"$work/password"
args=(sign -pkcs12 "$PELOMAR_SIGN_PKCS12" -readpass "$work/password" -h sha256 -n "$description")
[[ -n "$url" ]] && args+=(-i "$url")
[[ -n "${PELOMAR_SIGN_TIMESTAMP:-}" ]] && args+=(-ts "$PELOMAR_SIGN_TIMESTAMP")
osslsigncode "${args[@]}" -in "$file" -out "$work/signed" >/dev/null
cat "$work/signed" >"$file"
echo "signed: $(basename "$file")"
