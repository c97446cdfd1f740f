#!/usr/bin/env bash
# Pelomar in a Wayland session: Debian's weston on its headless backend,
# started here with a private runtime folder, and Qt's own Wayland platform.
# Headless weston has no seat, so the program is driven through AT-SPI
# (tests/wayland_check.py); the window's whole size, its title bar drawn by
# Qt included, is read from the protocol (WAYLAND_DEBUG) as the window
# geometry the client gives the compositor, and where weston put it (below
# its panel) from a screenshot of the output (weston-screenshooter): the
# picture's light cyan must show whole.
#   tests/wayland.sh PELOMAR
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
failures=0
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The platform is named where the program is started; nothing of the
# caller's Qt settings may choose it for us.
unset DISPLAY QT_SCALE_FACTOR QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

fail() { echo "FAIL $*"; failures=$((failures + 1)); }
pass() { echo "PASS $*"; }

# start_weston NAME WIDTH HEIGHT SCALE: an output of WIDTH x HEIGHT logical
# pixels (headless weston takes its size so), SCALE device pixels each.
start_weston() {
    weston --backend=headless-backend.so --use-pixman --debug --socket="$1" --width="$2" --height="$3" \
        --scale="$4" --idle-time=0 >"$work/weston-$1.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/$1" ]] && break; sleep 0.05; done
    [[ -S "$XDG_RUNTIME_DIR/$1" ]] || { fail "weston $1 did not start"; cat "$work/weston-$1.log"; return 1; }
}

# run NAME QT_SCALE CLIENT_W CLIENT_H OUTPUT_W OUTPUT_H: the program in weston
# NAME, checked through AT-SPI, then ended with SIGTERM; the window's whole
# size (logical pixels) must fit the output's.
run() {
    local name=$1 qtscale=$2 cw=$3 ch=$4 ow=$5 oh=$6 log="$work/app-$1-$2.log"
    echo "== $name, Qt scale $qtscale"
    dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        launcher=$!
        WAYLAND_DISPLAY='"$name"' QT_QPA_PLATFORM=wayland QT_SCALE_FACTOR='"$qtscale"' \
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=1 "'"$program"'" 2>"'"$log"'" &
        app=$!
        timeout 120 /usr/bin/python3 "'"$here"'/wayland_check.py" '"$cw $ch"'
        rc=$?
        # weston fades a new window in: the picture is looked for until it shows.
        for _ in 1 2 3 4 5 6; do
            sleep 1
            (cd "'"$work"'" && rm -f wayland-screenshot-*.png && WAYLAND_DISPLAY='"$name"' timeout 20 weston-screenshooter)
            convert "'"$work"'"/wayland-screenshot-*.png -fill black +opaque "#CCFFFF" -fill white -opaque "#CCFFFF" \
                -trim -format "%w" info:- 2>/dev/null | grep -qv "^1$" && break
        done
        if kill -0 $app 2>/dev/null; then
            kill -TERM $app
            for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.05; done
            wait $app
            code=$?
            [[ $code -eq 0 ]] && echo "PASS SIGTERM ends the program with exit code 0" \
                || { echo "FAIL SIGTERM: exit code $code"; rc=$((rc + 1)); }
        else
            echo "FAIL the program ended during the checks"; rc=$((rc + 1))
        fi
        kill $launcher 2>/dev/null
        exit $rc' >"$work/out" 2>&1
    local rc=$?
    grep -E "^(PASS|FAIL)" "$work/out"
    failures=$((failures + rc))
    # The last window geometry the program gave: x y width height, logical.
    local geometry
    geometry=$(sed -n 's/.*xdg_surface@[0-9]*\.set_window_geometry(\([-0-9]*\), \([-0-9]*\), \([0-9]*\), \([0-9]*\)).*/\3 \4/p' "$log" | tail -n1)
    if [[ -z "$geometry" ]]; then
        fail "no window geometry in the protocol"
        return
    fi
    read -r gw gh <<<"$geometry"
    if (( gw <= ow && gh <= oh )); then
        pass "the whole window (${gw} x ${gh}, title bar included) fits the ${ow} x ${oh} output"
    else
        fail "the window (${gw} x ${gh}) is larger than the ${ow} x ${oh} output"
    fi
    # On the screen: the picture (802 x 707 at the window's scale) whole.
    local shot
    shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -n1)
    if [[ -z "$shot" ]]; then
        fail "no screenshot of the output"
        return
    fi
    read -r pw ph px py <<<"$(convert "$shot" -fill black +opaque "#CCFFFF" -fill white -opaque "#CCFFFF" -trim \
        -format "%w %h %X %Y" info:- | tr -d '+')"
    local want=$(( (707 * pw + 401) / 802 ))
    if (( pw < 100 )); then
        fail "the picture does not show on the output"
    elif (( ph >= want - 2 )); then
        pass "weston shows the whole picture: ${pw} x ${ph} at ${px},${py} of the output"
    else
        fail "the picture is cut off on the output: ${pw} x ${ph} at ${px},${py}, ${want} high at its width"
    fi
}

# The client size as held, on an output large enough: 808 x 711 logical
# pixels, in the screen's pixels at Qt's scale 1.5 and at weston's own 2.
start_weston large 2880 2160 1 && run large 1 808 711 2880 2160
run large 1.5 1212 1067 2880 2160
start_weston large2 1440 1080 2 && run large2 1 1616 1422 1440 1080
# Small outputs: the window shrinks just enough to lie inside them, a
# panel's allowance kept free (the compositor tells a client of none).
start_weston w1366 1366 768 1 && run w1366 1 0 0 1366 768
start_weston w1024 1024 768 1 && run w1024 1 0 0 1024 768
start_weston hd2 960 540 2 && run hd2 1 0 0 960 540  # 1920 x 1080 device pixels

(( failures == 0 )) && echo "wayland: all passed" || echo "wayland: $failures failed"
exit $(( failures > 0 ))
