#!/usr/bin/env bash
# pelomar.msi under Wine as a school's IT would use it: a silent install puts
# the program in Program Files and a shortcut in the Start menu, registers an
# uninstall entry, and the installed program starts; a rebuild of the same
# version replaces it, as does a later version; an older one is refused; a
# silent uninstall removes everything it put there. Run in the prefix
# WINEPREFIX names (with PELOMAR_MSI_OWN_PREFIX=1 its Wine is ended after).
#   msi.sh MSI NEXT_MSI TESTER REBUILT_MSI
set -uo pipefail
msi=$1
next=$2
tester=$3
rebuilt=$4
work=$(mktemp -d)
trap 'rm -rf "$work"; [[ "${PELOMAR_MSI_OWN_PREFIX:-}" == 1 ]] && wineserver -k 2>/dev/null' EXIT
echo "prefix: ${WINEPREFIX:-~/.wine} (${WINEARCH:-as made})"
failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
win() { winepath -w "$1" 2>/dev/null; }
expand() { wine cmd /c echo "$1" 2>/dev/null | tr -d '\r'; }

# A 32-bit package installs into Program Files (x86) on a 64-bit Windows, a
# 64-bit one into Program Files; the registry has a view for each.
exe_in() { winepath -u "$1\\Pelomar\\pelomar.exe" 2>/dev/null; }
program_files=$(expand '%ProgramFiles%')
program_files64=$(expand '%ProgramW6432%')
find_exe() {
    exe=$(exe_in "$program_files")
    [[ -f "$exe" || "$program_files64" == "%ProgramW6432%" || -z "$program_files64" ]] && return
    [[ -f "$(exe_in "$program_files64")" ]] && exe=$(exe_in "$program_files64")
}
# The package asks for a per-machine install (ALLUSERS=1); Windows puts the
# shortcut in the common Start menu, Wine 8 in the user's. Either counts.
common=$(winepath -u "$(expand '%ALLUSERSPROFILE%')\\Microsoft\\Windows\\Start Menu\\Programs\\Pelomar.lnk" 2>/dev/null)
user=$(winepath -u "$(expand '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs\\Pelomar.lnk" 2>/dev/null)
# A 32-bit Windows has one registry view; asking it for both would list each
# entry twice.
views=(/reg:32 /reg:64)
[[ "$program_files64" == "%ProgramW6432%" || -z "$program_files64" ]] && views=(/reg:32)
entry() {
    for view in "${views[@]}"; do
        wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s "$view" 2>/dev/null
    done | tr -d '\r'
}

wine msiexec /i "$(win "$msi")" /qn >/dev/null 2>&1 && pass "a silent install succeeds" || fail "msiexec /i failed"
find_exe
[[ -f "$exe" ]] && pass "pelomar.exe is in $(winepath -w "$exe" 2>/dev/null)" || fail "no $exe"
if [[ -f "$common" ]]; then pass "the common Start menu has the shortcut Pelomar"
elif [[ -f "$user" ]]; then pass "the Start menu has the shortcut Pelomar (Wine puts it in the user's)"
else fail "no shortcut in $common or $user"; fi
uninstall=$(entry)
[[ "$uninstall" == *"DisplayName    REG_SZ    Pelomar"* ]] && pass "an uninstall entry names Pelomar" || fail "no uninstall entry"
[[ "$uninstall" == *"Publisher    REG_SZ    Brasmo"* ]] && pass "its publisher is Brasmo" || fail "no publisher"
[[ "$uninstall" == *"DisplayVersion    REG_SZ    1.0.0"* ]] && pass "its version is 1.0.0" || fail "no version"

# The installed program starts and works (the outside checks at 96 dpi).
timeout 120 wine explorer "/desktop=pelomarmsi,1024x768" "$(win "$tester")" "$(win "$exe")" 96 "$(win "$work/run.txt")" \
    >/dev/null 2>&1
grep -q " 0 failed" "$work/run.txt" 2>/dev/null && pass "the installed program starts: $(tail -n1 "$work/run.txt")" \
    || { fail "the installed program"; cat "$work/run.txt" 2>/dev/null; }

count_entries() { grep -c "DisplayName    REG_SZ    Pelomar" <<<"$(entry)"; }
wine msiexec /i "$(win "$rebuilt")" /qn >/dev/null 2>&1 && pass "a rebuild of the same version installs" \
    || fail "the rebuild did not install"
count=$(count_entries)
[[ $count -eq 1 ]] && pass "and replaces the installed one (one entry)" || fail "after the rebuild: $count entries"
find_exe
[[ -f "$exe" ]] && pass "the program is still in place" || fail "the rebuild left no program"

wine msiexec /i "$(win "$next")" /qn >/dev/null 2>&1 && pass "a later version installs silently" || fail "upgrade failed"
uninstall=$(entry)
count=$(grep -c "DisplayName    REG_SZ    Pelomar" <<<"$uninstall")
[[ $count -eq 1 && "$uninstall" == *"DisplayVersion    REG_SZ    1.0.01"* ]] \
    && pass "and replaces the earlier one (one entry, the later version)" || fail "after the upgrade: $count entries"

if wine msiexec /i "$(win "$msi")" /qn >/dev/null 2>&1; then fail "the older version installed over the later one"
else pass "the older version is refused"; fi
uninstall=$(entry)
[[ $(count_entries) -eq 1 && "$uninstall" == *"DisplayVersion    REG_SZ    1.0.01"* ]] \
    && pass "and the later one stays, alone" || fail "after the refused downgrade: $(count_entries) entries"

wine msiexec /x "$(win "$next")" /qn >/dev/null 2>&1 && pass "a silent uninstall succeeds" || fail "msiexec /x failed"
[[ ! -e "$exe" ]] && pass "the program is gone" || fail "$exe is still there"
[[ ! -e "$(dirname "$exe")" ]] && pass "and its folder" || fail "$(dirname "$exe") is still there"
[[ ! -e "$common" && ! -e "$user" ]] && pass "the shortcut is gone" || fail "the shortcut is still there"
[[ "$(entry)" != *"Pelomar"* ]] && pass "the uninstall entry is gone" || fail "the uninstall entry is still there"
exit $failures
