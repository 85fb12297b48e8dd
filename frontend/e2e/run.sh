#!/usr/bin/env bash
# Browser tests of the page: bash frontend/e2e/run.sh [BUILD_DIR [TEST.mjs...]]
# (the tests named, or all of them)
# Needs Node.js and Debian's Chromium (scripts/install-deps --browser). On a
# developer's machine it skips, saying so, when either is missing; in CI
# (CI=true) or with ORVANE_E2E_STRICT=1 that fails the run. Screenshots go to
# BUILD_DIR/e2e.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-${ORVANE_TEST_BUILD:-build}}
only=" ${*:2} "
chromium=${CHROMIUM:-/usr/bin/chromium}
strict=0
if [ "${CI:-}" = "true" ] || [ "${ORVANE_E2E_STRICT:-}" = "1" ]; then
    strict=1
fi
missing() {
    if ((strict)); then
        echo "FAIL browser test: $1"
        exit 1
    fi
    echo "SKIP browser test: $1"
    exit 0
}
command -v node >/dev/null && command -v npm >/dev/null ||
    missing "Node.js or npm is not installed (scripts/install-deps --browser)"
[ -x "$chromium" ] || missing "no Chromium at $chromium (scripts/install-deps --browser)"
[ -d "$build" ] || missing "no build folder $build"
if [ ! -d "$here/node_modules/playwright-core" ]; then
    # From the npm registry; playwright-core brings no browser of its own.
    (cd "$here" && timeout 120 npm install --no-audit --no-fund --loglevel=error) ||
        missing "npm could not install playwright-core"
fi
export ORVANE_BUILD CHROMIUM="$chromium" ORVANE_E2E_STRICT=$strict
ORVANE_BUILD=$(cd "$build" && pwd)
# Programs the tests start are listed here while they run; whatever a killed
# test leaves behind is ended below.
export ORVANE_E2E_RUNNING="$ORVANE_BUILD/e2e/running"
end_leftovers() {
    local f pid
    for f in "$ORVANE_E2E_RUNNING"/*; do
        [ -e "$f" ] || continue
        pid=$(basename "$f")
        # Only a program of ours, never a process that took its number since.
        if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF "$(head -n1 "$f")"; then
            echo "ending $(head -n1 "$f") (pid $pid), left running by a test"
            kill -KILL "$pid" 2>/dev/null || true
        fi
        rm -f "$f"
    done
}
trap end_leftovers EXIT
cd "$here"
passed=0
failed=0
# Each test bounds its own waits; these bounds end one that hangs all the same.
for t in "demo.mjs 90" "orvane.mjs 150" "repair.mjs 90" "calibration.mjs 120" "response.mjs 150" \
    "gallery.mjs 120" "storeddiffbal.mjs 150" "internal.mjs 120" "fluorescence.mjs 120" \
    "soil.mjs 180" "graph.mjs 60" "diagnostics.mjs 170" "diagreview.mjs 120" "details.mjs 150" \
    "quickcheck.mjs 150" "info.mjs 90" "fluorcalc.mjs 120" "kfltune.mjs 170" "export.mjs 120" \
    "kfleditor.mjs 180" "recalc.mjs 120" "diagrun.mjs 240" "kfladapt.mjs 200" "pages.mjs 150" \
    "newuser.mjs 120" "restart.mjs 150" "longlist.mjs 150"; do
    set -- $t
    if [ "$only" != "  " ] && [[ "$only" != *" $1 "* ]]; then
        continue
    fi
    if ORVANE_E2E_LIMIT_MS=$((($2 - 10) * 1000)) timeout -k 10 "$2" node "$1"; then
        passed=$((passed + 1))
    else
        echo "FAILED: $1 (screenshots and the last state in $ORVANE_BUILD/e2e)"
        failed=$((failed + 1))
    fi
done
echo "browser: $passed passed, $failed failed"
if ((passed + failed == 0)); then
    echo "FAIL browser test: no test named${only% }"
    exit 1
fi
((failed == 0))
