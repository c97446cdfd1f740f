#!/usr/bin/env bash
# Builds Pelomar for the browser: one offline page, build-web/pelomar.html,
# with the program (WebAssembly), its script and its fonts inside. Then, with
# --test, runs the browser tests in Debian's Chromium.
#   scripts/build-web.sh [--test]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
need=(emscripten python3 fonttools python3-brotli fonts-liberation2 fonts-wine cmake ninja-build)
# node and npm: the machine's own where it has them (a newer node than Debian's
# may be installed), Debian's otherwise.
command -v node >/dev/null && command -v npm >/dev/null || need+=(nodejs npm)
[[ "${1:-}" == "--test" ]] && need+=(chromium)
install_missing "${need[@]}"
# Debian's emscripten: its linker's JavaScript tools need Debian's node
# modules, and node 20's fetch must not be used for the WebAssembly.
export NODE_PATH=/usr/share/nodejs
cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" -DPython3_EXECUTABLE=/usr/bin/python3 \
    -DPELOMAR_WERROR=ON >/dev/null
cmake --build build-web -j "$(nproc)"
echo "build-web/pelomar.html: $(( $(stat -c %s build-web/pelomar.html) / 1024 )) KiB"
if [[ "${1:-}" == "--test" ]]; then
    # The layer's conformance suite and the program suite, built apart:
    # their driver suspends the suite while the browser gets real input,
    # which needs JavaScript's exceptions in this emscripten.
    cmake -S . -B build-web-conformance -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" -DPython3_EXECUTABLE=/usr/bin/python3 \
        -DPELOMAR_WEB_EXCEPTIONS=js -DPELOMAR_WERROR=ON >/dev/null
    cmake --build build-web-conformance -j "$(nproc)" --target tst_toolkit_page tst_program_page
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    ctest --test-dir build-web --output-on-failure
    ctest --test-dir build-web-conformance --output-on-failure -R "^(toolkit|program)_web$"
fi
