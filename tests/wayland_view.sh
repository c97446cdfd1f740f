#!/usr/bin/env bash
# The full-screen view in a Wayland session: Debian's weston on its X11
# backend (one 1920 x 1080 output in a window of a private Xvfb), which takes
# real key presses from the X server and hands them to the focused Wayland
# client, so F11 and Esc are pressed as a user presses them. The program
# runs on Qt's own Wayland platform; what it asks of the compositor is read
# from the protocol (WAYLAND_DEBUG): F11 must be the compositor's full-screen
# request (xdg_toplevel.set_fullscreen), not a window made as large as the
# output by hand, and Esc its undoing. What the output shows is read from
# the X server: a3's orange ? at the view's scale min(1920 / 808,
# 1080 / 711) = 1.519, at 346 + 466 x 1.519 = 1054, 601 x 1.519 = 913; and
# after Esc the same pixels as before F11.
#   tests/wayland_view.sh PELOMAR
set -uo pipefail
program=$1
source "$(dirname "$0")/harness.sh"
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
# No on-screen keyboard: weston starts its own where a text box has the
# focus, and it would cover the diagram.
printf '[input-method]\npath=\n' >"$work/weston.ini"
weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --socket=pelomar --width=1920 --height=1080 \
    --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/pelomar" ]] && break; sleep 0.05; done
[[ -S "$XDG_RUNTIME_DIR/pelomar" ]] || { echo "FAIL: weston did not start"; cat "$work/weston.log"; exit 1; }

WAYLAND_DISPLAY=pelomar QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" >"$work/protocol.log" 2>&1 &
pids+=($!)
requests() { grep -o 'xdg_toplevel@[0-9]*\.\(set_fullscreen\|unset_fullscreen\)' "$work/protocol.log" | sed 's/.*\.//' | tr '\n' ' '; }

shot() { import -window root "$work/$1.png"; }
count() {  # orange pixels in x y w h of a screenshot
    convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -format %c histogram:info:- \
        | awk 'index(toupper($0), "#FF8000") {n += $1} END {print n + 0}'
}
# Waits (5 s at most) until the output shows the orange ? of a3 and a4.
settled() {
    for _ in $(seq 50); do shot "$1"; (( $(count "$1" 0 0 1920 1080) > 0 )) && sleep 0.3 && shot "$1" && return; sleep 0.1; done
}
# Weston gives the new window the keyboard; the X server gives weston's
# window the keys under the pointer (which weston draws: it stays put).
xdotool mousemove 1900 1070
settled before
(( $(count before 0 0 1920 1080) > 10 )) && pass "the window is shown" || { fail "the window never showed"; tail -20 "$work/weston.log"; exit 1; }
xdotool key F11
for _ in $(seq 50); do [[ "$(requests)" == "set_fullscreen " ]] && break; sleep 0.1; done
check "F11 asks the compositor for full screen" "set_fullscreen " "$(requests)"
grep -q 'xdg_toplevel@[0-9]*\.configure(1920, 1080' "$work/protocol.log" && pass "the compositor gives it the whole output, 1920 x 1080" \
    || fail "no configure of 1920 x 1080"
sleep 0.5
shot view
inside=$(count view 1054 913 50 46)
(( inside > 40 )) && pass "a3's ? at the view's scale, at 1054, 913 ($inside orange pixels)" || fail "a3's ? not at 1054, 913 ($inside)"

xdotool key Escape
for _ in $(seq 50); do [[ "$(requests)" == "set_fullscreen unset_fullscreen " ]] && break; sleep 0.1; done
check "Esc leaves it" "set_fullscreen unset_fullscreen " "$(requests)"
sleep 0.8
shot after
# The window's own pixels (its title bar is Qt's decoration, laid out anew
# by Qt now and then) are the same, but for the caret's blink in the focused
# box: where any differ, they must be one column at most a line high. The
# client area is where the picture's light cyan is.
area=$(convert "$work/before.png" -fill black +opaque "#CCFFFF" -trim -format "%wx%h%X%Y" info:)
changed=$(convert "$work/before.png" "$work/after.png" -crop "$area" -compose difference -composite -threshold 0 -format "%[fx:mean*w*h]" info:)
if [[ $changed == 0 ]]; then
    pass "after Esc the window shows what it showed before F11 ($area)"
else
    read -r w h <<<"$(convert "$work/before.png" "$work/after.png" -crop "$area" -compose difference -composite -threshold 0 -trim -format "%w %h" info:)"
    (( w == 1 && h <= 30 )) && pass "after Esc the window shows what it showed before F11 ($area), but the caret's blink, 1 x $h" \
        || fail "after Esc $changed pixels of the window ($area) differ from before F11, within $w x $h"
fi
[[ $failures -eq 0 ]] && echo "all passed" || echo "$failures failed"
exit $((failures > 0))
