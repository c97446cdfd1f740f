#!/usr/bin/env bash
# pelomar.exe and pelomar.msi read as a school's IT department reads them,
# without running them: objdump for the program's header and imports,
# wrestool for its manifest, version and icons, msitools for the installer.
#   static.sh EXE MSI VERSION
set -uo pipefail
exe=$1
msi=$2
version=$3
failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
has() {  # has DESCRIPTION HAYSTACK NEEDLE
    if [[ "$2" == *"$3"* ]]; then pass "$1"; else fail "$1: no '$3'"; fi
}
# Each target's objdump reads its own kind of file (PE32 or PE32+).
if [[ "$(file -b "$exe")" == PE32+* ]]; then
    objdump=$(command -v x86_64-w64-mingw32-objdump)
else
    objdump=$(command -v i686-w64-mingw32-objdump)
fi

header=$("$objdump" -p "$exe")
has "a Windows GUI program" "$header" "(Windows GUI)"
for flag in DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE; do has "the header sets $flag" "$header" "$flag"; done
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$header" | tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')
foreign=""
for dll in $dlls; do
    case "$dll" in kernel32.dll|user32.dll|gdi32.dll|msvcrt.dll|shell32.dll) ;; *) foreign+="$dll " ;; esac
done
[[ -z "$foreign" ]] && pass "it imports only Windows' own DLLs: $dlls" || fail "it imports $foreign"
sections=$("$objdump" -h "$exe")
[[ "$sections" != *".debug"* ]] && pass "no debug sections: shipped stripped" || fail "debug sections in the program"

manifest=$(wrestool -x --raw -t 24 "$exe")
has "the manifest runs it as the user who starts it" "$manifest" 'requestedExecutionLevel level="asInvoker"'
has "the manifest asks for Common Controls 6" "$manifest" 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
has "the manifest declares per-monitor DPI awareness, version 2" "$manifest" "PerMonitorV2"
has "the manifest's version is the program's" "$manifest" "name=\"Brasmo.Pelomar\" version=\"$version.0\""

# The version resource's strings, as KEY=VALUE lines: each key is followed
# by its value after the null padding.
info=$(wrestool -x --raw -t 16 "$exe" | python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-16le", "replace")
for key, value in re.findall(r"(CompanyName|FileDescription|FileVersion|LegalCopyright|OriginalFilename|ProductName|ProductVersion)\x00+([^\x00]*)", text):
    print(key + "=" + value)')
value() { sed -n "s/^$1=//p" <<<"$info"; }
[[ "$(value CompanyName)" == Brasmo ]] && pass "VERSIONINFO CompanyName Brasmo" || fail "CompanyName: $(value CompanyName)"
[[ "$(value ProductName)" == Pelomar ]] && pass "VERSIONINFO ProductName Pelomar" || fail "ProductName: $(value ProductName)"
[[ "$(value FileVersion)" == "$version" && "$(value ProductVersion)" == "$version" ]] \
    && pass "VERSIONINFO file and product version $version" || fail "versions: $(value FileVersion) / $(value ProductVersion)"
[[ "$(value LegalCopyright)" =~ ^©\ 20[0-9][0-9]\ Brasmo$ ]] && pass "VERSIONINFO LegalCopyright: $(value LegalCopyright)" \
    || fail "LegalCopyright: $(value LegalCopyright)"
[[ "$(value OriginalFilename)" == pelomar.exe ]] && pass "VERSIONINFO OriginalFilename" || fail "OriginalFilename"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool -x -t 14 "$exe" -o "$work/icon.ico" 2>/dev/null
sizes=$(icotool -l "$work/icon.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*--bit-depth=\([0-9]*\).*/\1@\2/p' | sort -t@ -k1n -k2n | tr '\n' ' ')
want="16@4 16@8 16@32 24@4 24@8 24@32 32@4 32@8 32@32 48@4 48@8 48@32 256@4 256@8 256@32 "
[[ "$sizes" == "$want" ]] && pass "the icon's fifteen images: $sizes" || fail "the icon's images: $sizes"

property=$(msiinfo export "$msi" Property | tr -d '\r')
prop() { sed -n "s/^$1\t//p" <<<"$property"; }
[[ "$(prop ARPURLINFOABOUT)" == https://* && "$(prop ARPHELPLINK)" == "$(prop ARPURLINFOABOUT)" ]] \
    && pass "the uninstall entry links the homepage: $(prop ARPURLINFOABOUT)" || fail "ARPURLINFOABOUT / ARPHELPLINK"
[[ "$(prop ARPNOMODIFY)" == 1 && "$(prop ARPNOREPAIR)" == 1 ]] && pass "no change or repair offered" \
    || fail "ARPNOMODIFY / ARPNOREPAIR"
[[ "$(prop ProductLanguage)" == 1043 ]] && pass "ProductLanguage 1043 (Dutch)" || fail "ProductLanguage $(prop ProductLanguage)"
template=$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')
[[ "$template" == *";1043" ]] && pass "the summary's language is the product's: $template" || fail "summary: $template"
file=$(msiinfo export "$msi" File | tr -d '\r' | grep "^PelomarExe")
[[ "$(cut -f5 <<<"$file")" == "$version.0" ]] && pass "the File table has the program's version" || fail "File: $file"
upgrade=$(msiinfo export "$msi" Upgrade | tr -d '\r' | grep WIX_UPGRADE_DETECTED)
attributes=$(cut -f5 <<<"$upgrade")
(( (attributes & 512) != 0 )) && [[ "$(cut -f3 <<<"$upgrade")" == "$version" ]] \
    && pass "a rebuild of version $version replaces the installed one (its upgrade includes its own version)" \
    || fail "Upgrade: $upgrade"
exit $failures
