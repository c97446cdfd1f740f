#!/usr/bin/env bash
# The browser page's benchmark: builds it, then bench/web.mjs.
#   bench/web.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || scripts/build-web.sh --test >/dev/null
node bench/web.mjs "$PWD/build-web/pelomar.html" "${1:-41}"
