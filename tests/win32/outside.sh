#!/usr/bin/env bash
# Runs tst_win32_outside against pelomar.exe inside Wine desktops of three
# sizes, at 96, 120, 144 and 192 dpi (Wine's LogPixels), each with Wine's
# taskbar along its bottom edge (the desktop's shell), which the work area
# leaves out. Where the window is shown at 1, 1.25, 1.5 or 2 device pixels a
# design pixel, its picture is held against tests/pictures (compare.py).
# With a crash-box helper it also checks the crash box's layout at each DPI,
# the helper copied to the root of drive C: so that the box names a report
# file there.
#   outside.sh TESTER PELOMAR_EXE [CRASH_BOX_HELPER]
set -uo pipefail
tester=$1
exe=$2
helper=()
if [[ -n "${3:-}" ]]; then
    root=$(winepath -u 'C:\' 2>/dev/null)
    cp "$3" "$root/crash_box_helper.exe"
    rm -f "$root/bugreport.txt"
    helper=('C:\crash_box_helper.exe')
fi
work=$(mktemp -d)
trap 'wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1; rm -rf "$work"' EXIT
failed=0
pictures="$(dirname "$0")/../pictures"
# A desktop large enough for the window at 144 and 192 dpi as designed, for
# the picture's reference images at ratios 1.5 and 2; and one whose
# full-screen view is at scale 2 exactly (1616 x 1422 at 96 dpi).
for screen in 1024x768 1920x1080 2400x1700 1616x1422; do
    wine reg add "HKCU\\Software\\Wine\\Explorer\\Desktops\\pelomar$screen" /v EnableShell /t REG_DWORD /d 1 /f \
        >/dev/null 2>&1
    dpis=(96 120 144 192)
    [[ $screen == 2400x1700 ]] && dpis=(144 192)
    [[ $screen == 1616x1422 ]] && dpis=(96)
    for dpi in "${dpis[@]}"; do
        wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        log="$work/$screen-$dpi.txt"
        timeout 120 wine explorer "/desktop=pelomar$screen,$screen" "$(winepath -w "$tester")" \
            "$(winepath -w "$exe")" "$dpi" "$(winepath -w "$log")" "${helper[@]}" >/dev/null 2>&1
        echo "== $screen at $dpi dpi"
        cat "$log" 2>/dev/null || echo "FAIL no results"
        grep -q " 0 failed" "$log" 2>/dev/null || failed=$((failed + 1))
        # The window's pixels at a reference ratio, against the reference.
        for shot in "$log"-*.ppm; do
            [[ -e $shot ]] || continue
            name=${shot#"$log"-}
            ratio=${name%%-*}
            at=${name#*-}
            at=${at%.ppm}
            /usr/bin/python3 "$pictures/compare.py" "$pictures/picture-$ratio.png" "$shot" --at "$at" --skip ff00ff \
                --diff "${TMPDIR:-/tmp}/pelomar-win32-$screen-$dpi-diff.png" || failed=$((failed + 1))
        done
    done
done
exit $failed
