#!/usr/bin/env bash
# A copy of oleacc.dll planted beside the program must not be loaded: the
# program, in a folder with such a copy, with Wine told to prefer a native
# oleacc for pelomar.exe alone (as Windows' search order would take the one
# beside the program first), still answers screen readers, and the copy is
# never loaded.
#   planted.sh TESTER PELOMAR_EXE PLANTED_DLL
set -uo pipefail
tester=$1
exe=$2
dll=$3
work=$(mktemp -d)
key='HKCU\Software\Wine\AppDefaults\pelomar.exe'
trap 'wine reg delete "$key" /f >/dev/null 2>&1; rm -rf "$work"' EXIT
wine reg add "$key\DllOverrides" /v oleacc /t REG_SZ /d native,builtin /f >/dev/null 2>&1
mkdir "$work/Downloads"
cp "$exe" "$work/Downloads/pelomar.exe"
cp "$dll" "$work/Downloads/oleacc.dll"
timeout 120 wine explorer "/desktop=pelomarplanted,1024x768" "$(winepath -w "$tester")" \
    "$(winepath -w "$work/Downloads/pelomar.exe")" 96 "$(winepath -w "$work/run.txt")" >/dev/null 2>&1
failures=0
if grep -q "^PASS every box reports its own name and description to a screen reader" "$work/run.txt" 2>/dev/null; then
    echo "PASS beside a planted oleacc.dll every box still answers screen readers"
else
    echo "FAIL beside a planted oleacc.dll the boxes do not answer screen readers"; failures=$((failures + 1))
    cat "$work/run.txt" 2>/dev/null
fi
if [[ ! -e "$work/Downloads/planted-oleacc-loaded.txt" ]]; then
    echo "PASS the planted oleacc.dll was never loaded"
else
    echo "FAIL the planted oleacc.dll was loaded"; failures=$((failures + 1))
fi
exit $failures
