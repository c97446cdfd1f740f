#!/usr/bin/env bash
# Builds pelomar.exe, the 32-bit Windows program, and its installer
# pelomar.msi with Debian's mingw-w64 and wixl, and runs the Windows build's
# tests under Wine on a private Xvfb server.
#   scripts/build-windows.sh
#
# The tests run the 32-bit build under wine32 where this machine's kernel runs
# 32-bit programs, and otherwise a 64-bit build of the same sources under
# wine64 (some kernels ship with 32-bit emulation switched off).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
wine_install

cross() {  # cross ARCH DIR
    cmake -S . -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$1.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DPELOMAR_WERROR=ON >/dev/null
    cmake --build "$2" -j "$(nproc)"
}
cross i686 build-win32
exe=build-win32/app/pelomar.exe
kind=$(file -b "$exe")
echo "$exe: $kind"
[[ "$kind" == "PE32 executable (GUI) Intel 80386"* ]] || { echo "not a PE32 GUI program for Intel 80386"; exit 1; }
# The DLLs it may import are checked by the test win32_static.

tests=build-win32
[[ "$wine_arch" == x86_64 ]] && { tests=build-win64; cross x86_64 "$tests"; echo "32-bit programs cannot run here: testing the 64-bit build of the same sources"; }

wine_session "$PWD/$tests/wineprefix"
ctest --test-dir "$tests" --output-on-failure
