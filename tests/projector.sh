#!/usr/bin/env bash
# The full-screen view on a teacher's second screen: a real X server (Xorg
# with its dummy video driver) with two monitors side by side, as RandR
# reports a laptop and a projector (1280 x 800 at 0,0 and 1920 x 1080 at
# 1280,0), under openbox. The window is moved to the projector; F11 must
# cover the projector, not the laptop, with the form scaled to
# min(1920 / 808, 1080 / 711) = 1.519, 1227 x 1080 at x 346 in it; Esc puts
# the window back where it stood on the projector.
#   projector.sh PELOMAR_BINARY
# Xorg runs as root only (with a configuration of its own): skipped (77)
# otherwise.
set -uo pipefail
bin=$1
if [[ $(id -u) -ne 0 ]]; then echo "SKIP: Xorg with a configuration of its own needs root"; exit 77; fi
source "$(dirname "$0")/harness.sh"

cat >"$work/xorg.conf" <<'EOF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 192000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3200 1080
    EndSubSection
EndSection
EOF
Xorg -displayfd 3 -config "$work/xorg.conf" -logfile "$work/xorg.log" -noreset -nolisten tcp -novtswitch \
    -sharevts 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "FAIL: Xorg did not start"; tail -20 "$work/xorg.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# The two monitors: the driver's first output as the laptop, its second
# with a 1920 x 1080 mode of its own as the projector.
xrandr --newmode projector 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
xrandr --addmode DUMMY1 projector
xrandr --output DUMMY0 --mode 1280x800 --pos 0x0 --primary --output DUMMY1 --mode projector --pos 1280x0
monitors=$(xrandr --listmonitors | awk 'NR > 1 {print $3}' | sed 's|/[0-9]*||g' | sort | tr '\n' ' ')
check "two monitors side by side" "1280x800+0+0 1920x1080+1280+0 " "$monitors"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done

"$bin" 2>"$work/app.log" &
pids+=($!)
win=$(timeout 20 xdotool search --sync --onlyvisible --name "^Brasmo - Pelomar - " | head -n1)
[[ -n "$win" ]] || { echo "FAIL: the window never appeared"; cat "$work/app.log"; exit 1; }
geometry() { xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
for _ in $(seq 100); do read -r cx cy cw ch <<<"$(geometry)"; [[ ${cw}x${ch} == 808x711 ]] && break; sleep 0.05; done

# The teacher drags the window onto the projector.
xdotool windowmove --sync "$win" 1700 150
for _ in $(seq 100); do read -r bx by bw bh <<<"$(geometry)"; (( bx >= 1280 )) && break; sleep 0.05; done
check "the window stands on the projector at its held size" "yes 808x711" "$( (( bx >= 1280 )) && echo yes || echo no) ${bw}x${bh}"

shot() { import -window root "$work/shot.png"; }
count() {  # pixels of colour $5 in the rectangle x y w h of the screen
    convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -format %c histogram:info:- \
        | awk -v want="$5" 'index(toupper($0), want) {n += $1} END {print n + 0}'
}
orange="#FF8000"
expect() {  # expect DESCRIPTION CONDITION: waits up to 5 s for it on fresh screenshots
    for _ in $(seq 25); do shot; if eval "$2"; then pass "$1"; return; fi; sleep 0.2; done
    fail "$1"
}

xdotool windowactivate --sync "$win" key F11
for _ in $(seq 100); do read -r fx fy fw fh <<<"$(geometry)"; [[ "$fx,$fy ${fw}x${fh}" == "1280,0 1920x1080" ]] && break; sleep 0.05; done
check "F11 covers the projector, the screen that holds the window" "1280,0 1920x1080" "$fx,$fy ${fw}x${fh}"
check "the window manager holds it full screen" yes "$([[ "$(xprop -id "$win" _NET_WM_STATE)" == *FULLSCREEN* ]] && echo yes || echo no)"
# a3's orange ? at 1280 + 346 + 466 x 1.519 = 2334, 601 x 1.519 = 913,
# 33 x 30 times the scale; the laptop shows none of it.
expect "a3 shows at the view's scale on the projector" '(( $(count 2334 913 50 46 "$orange") > 40 ))'
check "nothing of the view on the laptop" 0 "$(count 0 0 1280 800 "$orange")"
xdotool type --delay 40 "B"
xdotool key Escape
for _ in $(seq 100); do read -r cx cy cw ch <<<"$(geometry)"; [[ "$cx,$cy ${cw}x${ch}" == "$bx,$by 808x711" ]] && break; sleep 0.05; done
check "Esc: the window is back at its place on the projector" "$bx,$by 808x711" "$cx,$cy ${cw}x${ch}"
expect "and a3 at its design place" "(( \$(count $((bx + 466)) $((by + 601)) 33 30 \"\$orange\") > 10 ))"
[[ $failures -eq 0 ]] && echo "all passed" || echo "$failures failed"
exit $((failures > 0))
