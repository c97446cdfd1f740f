#!/usr/bin/env bash
# The browser page's benchmark: builds it, then bench/web.mjs in Chromium,
# Firefox ESR and WebKitGTK.
#   bench/web.sh [RUNS] [ENGINES]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing chromium firefox-esr webkit2gtk-driver xvfb xauth x11-utils
scripts/build-web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node bench/web.mjs "$PWD/build-web/pelomar.html" "${1:-21}" "${2:-chromium,firefox,webkit}"
