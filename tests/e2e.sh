#!/usr/bin/env bash
# End-to-end: Pelomar on a private Xvfb server under openbox, driven with
# xdotool as a user would, checked from window properties and screenshots.
#   e2e.sh PELOMAR_BINARY CONTACT [SHOT_DIR]
set -uo pipefail
bin=$1
contact=$2
shots=${3:-}
source "$(dirname "$0")/harness.sh"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "FAIL: openbox did not start"; cat "$work/openbox.log"; exit 1; }

"$bin" 2>"$work/app.log" &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name "^Brasmo - Pelomar - " | head -n1)
[[ -n "$win" ]] || { fail "the window never appeared"; cat "$work/app.log"; exit 1; }

# Frame extents (left, right, top, bottom) arrive once the manager has framed
# the window; the client size settles after them.
extents=""
for _ in $(seq 100); do
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    [[ -n "$extents" ]] && break
    sleep 0.05
done
IFS=, read -r fl fr ft fb <<<"$extents"
geometry() { xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
for _ in $(seq 100); do
    read -r cx cy cw ch <<<"$(geometry)"
    [[ $cw -eq 808 && $ch -eq 711 ]] && break
    sleep 0.05
done
echo "frame $extents, client at $cx,$cy size ${cw}x${ch}"

check "caption" "\"Brasmo - Pelomar - $contact\"" "$(xprop -id "$win" _NET_WM_NAME | sed -n 's/.*= //p')"
[[ "$(xprop -id "$win" WM_CLASS)" == *'"Pelomar"'* ]] && pass "window class names Pelomar" || fail "WM_CLASS: $(xprop -id "$win" WM_CLASS)"
check "client area held at 808 x 711 under the frame" "808x711" "${cw}x${ch}"
check "icon name for a taskbar" 'WM_ICON_NAME(STRING) = "Pelomar"|_NET_WM_ICON_NAME(UTF8_STRING) = "Pelomar"' \
    "$(xprop -id "$win" WM_ICON_NAME _NET_WM_ICON_NAME | paste -sd'|')"
check "centred on the 1024 x 768 screen" "104,11" "$((cx - fl)),$((cy - ft))"

xdotool windowsize "$win" 1000 900
# Refused: the size must not change within a second (it would at once).
for _ in $(seq 10); do read -r _ _ w2 h2 <<<"$(geometry)"; [[ "${w2}x${h2}" != "${cw}x${ch}" ]] && break; sleep 0.1; done
check "a resize is refused" "${cw}x${ch}" "${w2}x${h2}"

shot() { import -window root "$work/shot.png"; }
# Pixels of one colour inside a client rectangle (x y w h).
count() {
    convert "$work/shot.png" -crop "$3x$4+$((cx + $1))+$((cy + $2))" +repage -format %c histogram:info:- \
        | awk -v want="$5" 'index(toupper($0), want) {n += $1} END {print n + 0}'
}
dark() {
    convert "$work/shot.png" -crop "$3x$4+$((cx + $1))+$((cy + $2))" +repage -colorspace gray -threshold 40% \
        -format %c histogram:info:- | awk '/#000000|gray\(0\)/ {n += $1} END {print n + 0}'
}
orange="#FF8000"
click2() { xdotool mousemove "$((cx + $1))" "$((cy + $2))" click --repeat 2 --delay 60 1; sleep 0.4; }

# Waits (up to 5 s) until a condition on a fresh screenshot holds.
until_shot() {
    for _ in $(seq 25); do
        shot
        if eval "$1"; then return 0; fi
        sleep 0.2
    done
    return 1
}
expect() {  # expect DESCRIPTION CONDITION
    if until_shot "$2"; then pass "$1"; else fail "$1"; fi
}

expect "a3 shows its orange ? at start" '(( $(count 466 601 33 30 "$orange") > 10 ))'
[[ -n "$shots" ]] && cp "$work/shot.png" "$shots/e2e-start.png"

# The focus starts in the father's field.
xdotool type --delay 40 "Jan"
expect "typing lands in Edit2" '(( $(dark 90 18 117 21) > 40 ))'

click2 20 300
expect "a double-click on the picture empties a3" '(( $(count 466 601 33 30 "$orange") == 0 ))'
expect "the clearing keeps Edit2" '(( $(dark 90 18 117 21) > 40 ))'

xdotool key --delay 60 Tab Tab
xdotool type --delay 40 "A"
for cell in "a2 241 585 35" "a3 466 601 33" "a4 690 601 33"; do
    read -r name x y w <<<"$cell"
    expect "typing A into a1 shows in $name" "(( \$(count $x $y $w 30 \"\$orange\") > 10 ))"
done
[[ -n "$shots" ]] && cp "$work/shot.png" "$shots/e2e-row-a.png"
expect "row b stays empty" '(( $(count 466 440 33 30 "#800000") == 0 ))'

# Minimising and restoring changes nothing.
xdotool windowminimize --sync "$win"
xdotool windowactivate --sync "$win"
read -r _ _ w3 h3 <<<"$(geometry)"
check "restored at its size" "${cw}x${ch}" "${w3}x${h3}"
expect "restored with row a intact" '(( $(count 690 601 33 30 "$orange") > 10 ))'

# Full screen and back: the client area stays held.
state() { xprop -id "$win" _NET_WM_STATE; }
wmctrl -i -r "$win" -b add,fullscreen
for _ in $(seq 50); do [[ "$(state)" == *_NET_WM_STATE_FULLSCREEN* ]] && break; sleep 0.05; done
wmctrl -i -r "$win" -b remove,fullscreen
for _ in $(seq 50); do [[ "$(state)" != *_NET_WM_STATE_FULLSCREEN* ]] && break; sleep 0.05; done
for _ in $(seq 50); do read -r _ _ w4 h4 <<<"$(geometry)"; [[ "${w4}x${h4}" == 808x711 ]] && break; sleep 0.1; done
check "after full screen and back the client area is 808 x 711" "808x711" "${w4}x${h4}"
read -r cx cy _ _ <<<"$(geometry)"
expect "and row a is intact" '(( $(count 690 601 33 30 "$orange") > 10 ))'

# Undecorated (Motif hints: no decorations) and decorated again: the same.
extents() { xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p'; }
xprop -id "$win" -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS "2, 0, 0, 0, 0"
for _ in $(seq 50); do [[ "$(extents)" == "0, 0, 0, 0" ]] && break; sleep 0.05; done
read -r _ _ w5 h5 <<<"$(geometry)"
check "undecorated, the client area is 808 x 711" "808x711" "${w5}x${h5}"
xprop -id "$win" -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS "2, 0, 1, 0, 0"
for _ in $(seq 50); do [[ "$(extents)" != "0, 0, 0, 0" ]] && break; sleep 0.05; done
read -r cx cy w5 h5 <<<"$(geometry)"
check "decorated again, the client area is 808 x 711" "808x711" "${w5}x${h5}"

# Clearing from the keyboard, from inside a box.
xdotool windowactivate --sync "$win" key ctrl+shift+l
expect "Ctrl+Shift+L empties a4" '(( $(count 690 601 33 30 "$orange") == 0 ))'
xdotool type --delay 40 "B"
click2 20 300
expect "the second clearing empties what was typed after it" '(( $(count 690 601 33 30 "$orange") == 0 ))'

# The full-screen view: F11 asks openbox for full screen, which covers the
# 1024 x 768 screen, panel included; the form is scaled to min(1024 / 808,
# 768 / 711) = 1.080, 873 x 768 at x 75. Esc brings the window back where it was.
read -r bx by _ _ <<<"$(geometry)"
xdotool windowactivate --sync "$win" key F11
for _ in $(seq 60); do read -r fx fy fw fh <<<"$(geometry)"; [[ "${fw}x${fh}" == 1024x768 ]] && break; sleep 0.05; done
check "F11: the window covers the screen, panel included" "0,0 1024x768" "$fx,$fy ${fw}x${fh}"
check "the window manager holds it full screen" yes "$([[ "$(xprop -id "$win" _NET_WM_STATE)" == *FULLSCREEN* ]] && echo yes || echo no)"
xdotool type --delay 40 "R"
read -r cx cy _ _ <<<"$(geometry)"
# a3's orange letter at 75 + 466 x 1.080 = 578, 601 x 1.080 = 649, 36 x 32.
expect "typing in the view shows row a at the scaled place" '(( $(count 578 649 36 32 "$orange") > 10 ))'
xdotool key Escape
for _ in $(seq 60); do read -r cx cy cw ch <<<"$(geometry)"; [[ "$cx,$cy ${cw}x${ch}" == "$bx,$by 808x711" ]] && break; sleep 0.05; done
check "Esc: the window is back at its place and size" "$bx,$by 808x711" "$cx,$cy ${cw}x${ch}"
expect "and row a shows at its design place" '(( $(count 466 601 33 30 "$orange") > 10 ))'

xdotool windowactivate --sync "$win" key alt+F4
rc=""
for _ in $(seq 100); do
    if ! kill -0 "$app" 2>/dev/null; then wait "$app"; rc=$?; break; fi
    sleep 0.05
done
check "closing ends the program with exit code 0" "0" "$rc"
[[ -z "$rc" ]] && kill "$app" 2>/dev/null

# Waits for the program to end; sets rc to its exit code, or "running".
ended() {
    rc=running
    for _ in $(seq 100); do
        if ! kill -0 "$1" 2>/dev/null; then wait "$1"; rc=$?; return; fi
        sleep 0.05
    done
}

# Logging off: the session sends SIGTERM (logind) or SIGHUP.
for sig in TERM HUP; do
    "$bin" 2>>"$work/app.log" &
    app=$!
    timeout 20 xdotool search --sync --onlyvisible --name "^Brasmo - Pelomar - " >/dev/null
    kill -s "$sig" "$app"
    ended "$app"
    check "SIG$sig ends the program with exit code 0" "0" "$rc"
done

# Another screen of the given size under openbox, with a program already on
# it when the window manager starts (a panel, say); sets `desktop` to its
# display.
#   start_desktop WxH [PROGRAM ARGUMENT...]
start_desktop() {
    local file="$work/display-$1"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$file" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do [[ -s "$file" ]] && break; sleep 0.05; done
    desktop=":$(head -n1 "$file")"
    shift
    if (( $# > 0 )); then
        DISPLAY=$desktop "$@" &
        pids+=($!)
        sleep 0.3
    fi
    DISPLAY=$desktop openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [[ "$(DISPLAY=$desktop xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]] && break
        sleep 0.05
    done
}

# At scale 1.5 and 2 on a 1920 x 1080 screen: the window fits, and the boxes
# stay beside their circles.
start_desktop 1920x1080
big=$desktop
for scale in 1.5 2; do
    DISPLAY=$big QT_SCALE_FACTOR=$scale "$bin" 2>>"$work/app.log" &
    app=$!
    win=$(DISPLAY=$big timeout 20 xdotool search --sync --onlyvisible --name "^Brasmo - Pelomar - " | head -n1)
    sleep 1
    read -r x y w h <<<"$(DISPLAY=$big xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')"
    extents=$(DISPLAY=$big xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r fl fr ft fb <<<"$extents"
    (( x - fl >= 0 && y - ft >= 0 && x + w + fr <= 1920 && y + h + fb <= 1080 )) \
        && pass "at scale $scale the window fits the screen (${w}x${h} at $x,$y)" \
        || fail "at scale $scale the window is off the screen: ${w}x${h} at $x,$y, frame $extents"
    DISPLAY=$big import -window root "$work/big.png"
    # Device pixels a design pixel, from the held client area.
    t=$(awk -v w="$w" 'BEGIN{print w / 808}')
    colour() {  # colour X Y: the colour at a point of the design client area
        local px py
        px=$(awk -v v="$1" -v t="$t" -v o="$x" 'BEGIN{printf "%d", o + v * t}')
        py=$(awk -v v="$2" -v t="$t" -v o="$y" 'BEGIN{printf "%d", o + v * t}')
        convert "$work/big.png" -format "%[hex:u.p{$px,$py}]" info:- | cut -c1-6
    }
    check "scale $scale: the left egg cell's centre is blue" "00B8FF" "$(colour 455.5 234.5)"
    check "scale $scale: the lower sperm cell's centre is orange" "FF6633" "$(colour 190.5 601.5)"
    check "scale $scale: c2 is white inside, beside its circle" "FFFFFF" "$(colour 436 303)"
    check "scale $scale: between the egg cell's ring and its caption lies background" "CCFFFF" "$(colour 470 272)"
    check "scale $scale: a2 is white inside" "FFFFFF" "$(colour 244 600)"
    kill "$app"
    ended "$app"
done

# A 1024 x 768 projector under a 32-px panel at the top (a dock window with a
# strut): the window shrinks just enough to fit below the panel, centred in
# what the panel leaves, its caption bar on the screen.
if [[ -n "${PELOMAR_DOCK_PANEL:-}" ]]; then
    start_desktop 1024x768 "$PELOMAR_DOCK_PANEL" 32
    small=$desktop
    for _ in $(seq 200); do
        area=$(DISPLAY=$small xprop -root _NET_WORKAREA 2>/dev/null)
        [[ "$area" == *"= 0, 32, 1024, 736"* ]] && break
        sleep 0.05
    done
    check "the panel leaves a work area of 1024 x 736 below it" "0, 32, 1024, 736" \
        "$(DISPLAY=$small xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | cut -d, -f1-4)"
    DISPLAY=$small "$bin" 2>>"$work/app.log" &
    app=$!
    win=$(DISPLAY=$small timeout 20 xdotool search --sync --onlyvisible --name "^Brasmo - Pelomar - " | head -n1)
    for _ in $(seq 100); do
        extents=$(DISPLAY=$small xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
        [[ -n "$extents" ]] && break
        sleep 0.05
    done
    IFS=, read -r fl fr ft fb <<<"$extents"
    sleep 0.5
    read -r x y w h <<<"$(DISPLAY=$small xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')"
    echo "under the panel: frame $extents, client at $x,$y size ${w}x${h}"
    # 736 px less the reference frame's 34 leave 702 of the designed 711.
    check "under the panel the client area is 798 x 702" "798x702" "${w}x${h}"
    check "the frame's top edge lies just below the panel" "32" "$((y - ft))"
    (( x - fl >= 0 && x + w + fr <= 1024 && y + h + fb <= 768 )) \
        && pass "the whole window lies in the work area" || fail "the window leaves the work area: ${w}x${h} at $x,$y"
    left=$((x - fl)) right=$((1024 - (x + w + fr)))
    (( left - right <= 8 && right - left <= 8 )) \
        && pass "centred across the screen ($left px left, $right px right)" || fail "not centred: $left px left, $right px right"
    kill "$app"
    ended "$app"
fi

# Losing the display ends the program without a crash and without a report.
reports="$(dirname "$bin")/bugreport.txt"
before=$(stat -c %s "$reports" 2>/dev/null || echo 0)
"$bin" 2>>"$work/app.log" &
app=$!
timeout 20 xdotool search --sync --onlyvisible --name "^Brasmo - Pelomar - " >/dev/null
kill "${pids[0]}"  # the X server
ended "$app"
[[ "$rc" != running && "$rc" -lt 128 ]] && pass "losing the display ends the program without a crash (exit $rc)" \
    || fail "losing the display: exit $rc"
check "and leaves no crash report" "$before" "$(stat -c %s "$reports" 2>/dev/null || echo 0)"

if (( failures > 0 )); then echo "e2e: $failures failed"; exit 1; fi
echo "e2e: all passed"
