#!/usr/bin/env bash
# The Windows program's start-up and peak memory under Wine, against a bare
# Win32 window with one static text, against a plain window with the same
# numbers of text boxes and static texts and against one with the text boxes
# alone, all built the same way, side by side.
#   bench/windows.sh          (PELOMAR_BENCH_RUNS runs each, default 21)
# Uses the 32-bit build where this machine runs 32-bit programs, else the
# 64-bit one.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
wine_install
build=build-win32
[[ "$wine_arch" == x86_64 ]] && build=build-win64
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$wine_arch.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target pelomar bare_window_win32 same_controls_win32 boxes_only_win32 bench_startup_win32
wine_session "$PWD/$build/wineprefix"
echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n1); $(wine --version), $wine_arch"
echo "medians of ${PELOMAR_BENCH_RUNS:-21} interleaved runs; ratios and differences against the bare window"
wine "$build/bench/win32/bench_startup_win32.exe" "${PELOMAR_BENCH_RUNS:-21}" "$build/app/pelomar.exe" \
    "$build/bench/win32/bare_window_win32.exe" "$build/bench/win32/same_controls_win32.exe" \
    "$build/bench/win32/boxes_only_win32.exe"
