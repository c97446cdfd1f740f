#!/usr/bin/env bash
# The site's figures: bytes of a first and a repeat visit and the first frame
# against the single page (bench/site.mjs, Chromium), then Lighthouse's audit
# on a phone and a desktop (bench/lighthouse/audit.mjs), each on Debian's
# nginx with the README's configuration.
#   bench/site.sh [RUNS] [AUDIT_RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing chromium nginx libnginx-mod-http-brotli-static
scripts/build-web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
(cd bench/lighthouse && npm ci --no-audit --no-fund --loglevel=error)
node bench/site.mjs "$PWD/build-web/site" "$PWD/build-web/pelomar.html" "${1:-21}"
node bench/lighthouse/audit.mjs "$PWD/build-web/site" "${2:-3}"
