#!/usr/bin/env bash
# The program as a screen reader sees it: a private Xvfb, a private D-Bus
# session with the accessibility bus of at-spi2-core, the program with
# accessibility on, and tests/atspi_check.py reading it through pyatspi; at
# scale 1 and again at 1.5.
#   tests/atspi.sh PELOMAR
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# -noreset: no client stays between the two runs, and a server resetting
# itself then refuses the next run's first connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
# Qt on that server, whatever platform the caller's shell names (a
# developer's often has offscreen, which no screen reader sees).
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# The server answers before anything is started on it.
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || { echo "FAIL Xvfb on $DISPLAY does not answer"; cat "$work/xvfb.log"; exit 1; }

failed=0
# At scale 1 and 1.5 with no window manager; then the full-screen view under
# openbox (a window manager is what makes a window full screen), at scale 1.
for scale in 1 1.5 full; do
    echo "== $scale"
    rc=0
    wm=""
    if [[ $scale == full ]]; then
        openbox --sm-disable >/dev/null 2>&1 &
        wm=$!
        for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
    fi
    qtscale=${scale/full/1}
    dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        launcher=$!
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_SCALE_FACTOR='"$qtscale"' "'"$program"'" >"'"$work"'/app.log" 2>&1 &
        app=$!
        timeout 120 /usr/bin/python3 "'"$here"'/atspi_check.py" '"$scale"'
        rc=$?
        kill -0 $app 2>/dev/null || { echo "FAIL the program ended during the checks:"; tail -n 20 "'"$work"'/app.log"; rc=$((rc + 1)); }
        kill $app $launcher 2>/dev/null
        wait $app 2>/dev/null
        exit $rc' >"$work/out" 2>&1 || rc=$?
    grep -v "fd limit\|Activating service\|Successfully activated\|SpiRegistry daemon" "$work/out" || true
    [[ $rc -eq 0 ]] || failed=$((failed + 1))
    [[ -n "$wm" ]] && kill "$wm" 2>/dev/null
done
exit $failed
