#!/usr/bin/env bash
# Signing as a school's IT needs it: with a throwaway self-signed certificate
# made here, scripts/sign.sh signs copies of pelomar.exe and pelomar.msi;
# osslsigncode finds a valid signature on both (trust in the certificate
# aside), and the signed program still runs and passes its checks under Wine.
#   signing.sh TESTER PELOMAR_EXE PELOMAR_MSI
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tester=$1
exe=$2
msi=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Pelomar test signer/O=Brasmo" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout pass:throwaway -out "$work/signer.p12" \
    2>/dev/null
cp "$exe" "$work/pelomar.exe"
cp "$msi" "$work/pelomar.msi"
for file in pelomar.exe pelomar.msi; do
    PELOMAR_SIGN_PKCS12="$work/signer.p12" PELOMAR_SIGN_PASSWORD=throwaway \
        "$here/../../scripts/sign.sh" "$work/$file" Pelomar https://pelomar.example.org >/dev/null \
        || fail "sign.sh $file"
    out=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$work/$file" 2>&1)
    if [[ "$out" == *"Signature verification: ok"* && "$out" == *"Pelomar test signer"* ]]; then
        pass "$file carries a valid signature by the test signer"
    else
        fail "$file: $(grep -i "verif\|error" <<<"$out" | head -n3 | tr '\n' ' ')"
    fi
done
# Without a certificate nothing is signed.
cp "$exe" "$work/unsigned.exe"
env -u PELOMAR_SIGN_PKCS12 "$here/../../scripts/sign.sh" "$work/unsigned.exe" >/dev/null
cmp -s "$exe" "$work/unsigned.exe" && pass "without a certificate the program is left as it is" \
    || fail "sign.sh changed the program without a certificate"

timeout 120 wine explorer "/desktop=pelomarsigned,1024x768" "$(winepath -w "$tester")" "$(winepath -w "$work/pelomar.exe")" 96 \
    "$(winepath -w "$work/run.txt")" >/dev/null 2>&1
grep -q " 0 failed" "$work/run.txt" 2>/dev/null && pass "the signed program runs and passes its checks: $(tail -n1 "$work/run.txt")" \
    || { fail "the signed program"; cat "$work/run.txt" 2>/dev/null; }
exit $failures
