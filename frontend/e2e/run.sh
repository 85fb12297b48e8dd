#!/usr/bin/env bash
# Browser tests of the page: bash frontend/e2e/run.sh [BUILD_DIR]
# Needs Node.js and Debian's Chromium (scripts/install-deps --browser); skips,
# saying so, when either is missing. Screenshots go to BUILD_DIR/e2e.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-${ORVANE_TEST_BUILD:-build}}
chromium=${CHROMIUM:-/usr/bin/chromium}
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "SKIP browser test: Node.js is not installed"
    exit 0
fi
if [ ! -x "$chromium" ]; then
    echo "SKIP browser test: no Chromium at $chromium (scripts/install-deps --browser)"
    exit 0
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
    # playwright-core brings no browser of its own.
    (cd "$here" && npm install --no-audit --no-fund --loglevel=error)
fi
export ORVANE_BUILD CHROMIUM="$chromium"
ORVANE_BUILD=$(cd "$build" && pwd)
cd "$here"
timeout 120 node demo.mjs
timeout 60 node orvane.mjs
