#!/usr/bin/env bash
# Builds Pelomar for the browser: one offline page, build-web/pelomar.html,
# with the program (WebAssembly), its script and its fonts inside, and the
# site, build-web/site/, the same as files for a web server, installable and
# usable offline. Then, with --test, runs the browser tests in Debian's
# Chromium, Firefox ESR and WebKitGTK (Safari's engine), the site's on
# Debian's nginx.
#   scripts/build-web.sh [--test]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
need=(emscripten python3 fonttools python3-brotli fonts-liberation2 fonts-wine cmake ninja-build)
# node and npm: the machine's own where it has them (a newer node than Debian's
# may be installed), Debian's otherwise.
command -v node >/dev/null && command -v npm >/dev/null || need+=(nodejs npm)
# A real web server for the site's tests: Debian's nginx, serving the
# compressed copies beside each file (.gz by itself, .br with the module).
[[ "${1:-}" == "--test" ]] && need+=(chromium firefox-esr webkit2gtk-driver xvfb xauth x11-utils python3-pil
                                    nginx libnginx-mod-http-brotli-static)
install_missing "${need[@]}"
# Debian's emscripten: its linker's JavaScript tools need the node modules
# Debian packages for it (acorn and the like, where Debian keeps node
# modules), and node 20's fetch must not be used for the WebAssembly. Only
# the build gets them: the tests use their own (tests/web/node_modules).
emscripten_env=(env NODE_PATH=/usr/share/nodejs)
testing=OFF
[[ "${1:-}" == "--test" ]] && testing=ON
"${emscripten_env[@]}" cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" -DPython3_EXECUTABLE=/usr/bin/python3 \
    -DPELOMAR_WEB_EXCEPTIONS=js -DBUILD_TESTING=$testing -DPELOMAR_WERROR=ON >/dev/null
"${emscripten_env[@]}" cmake --build build-web -j "$(nproc)"
echo "build-web/pelomar.html: $(( $(stat -c %s build-web/pelomar.html) / 1024 )) KiB"
echo "build-web/site/: $(ls build-web/site | grep -vc '\.\(br\|gz\)$') files"
if [[ $testing == ON ]]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    ctest --test-dir build-web --output-on-failure
fi
