#!/usr/bin/env bash
# Browser tests of the page: bash frontend/e2e/run.sh [BUILD_DIR [TEST.mjs...]]
# (the tests named, or all of them)
# Needs Node.js and Debian's Chromium (scripts/install-deps --browser). On a
# developer's machine it skips, saying so, when either is missing; in CI
# (CI=true) or with ORVANE_E2E_STRICT=1 that fails the run. The tests run
# side by side, ORVANE_E2E_JOBS at a time (half the processors, at least
# two), each once, with a program, a browser and folders of its own; each
# one's output is kept and shown when it fails. Screenshots and outputs go to
# ORVANE_E2E_OUT (BUILD_DIR/e2e), so that runs on one build can go side by
# side when each has its own.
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
export ORVANE_E2E_OUT=${ORVANE_E2E_OUT:-$ORVANE_BUILD/e2e}
mkdir -p "$ORVANE_E2E_OUT"
ORVANE_E2E_OUT=$(cd "$ORVANE_E2E_OUT" && pwd)
# Programs the tests start are listed here while they run; whatever a killed
# test leaves behind is ended below.
export ORVANE_E2E_RUNNING="$ORVANE_E2E_OUT/running"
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
cores=$(nproc)
side=${ORVANE_E2E_JOBS:-$((cores / 2 > 2 ? cores / 2 : 2))}
logs="$ORVANE_E2E_OUT/logs"
rm -rf "$logs"
mkdir -p "$logs"
# Each test bounds its own waits; these bounds (s) end one that hangs all the
# same, long enough for a loaded machine. The longest tests start first, so
# that the last to start are short.
tests=()
for t in "kflmanual.mjs 600" "kflcurve.mjs 600" "kflbatch.mjs 600" "kfladapt.mjs 600" "kfltune.mjs 600" "gallery.mjs 600" \
    "gallerykeys.mjs 600" "calibration.mjs 600" "calibkeys.mjs 600" "internal.mjs 600" "diagkeys.mjs 420" "recordkeys.mjs 420" \
    "diagrun.mjs 600" "kfleditor.mjs 600" "storeddiffbal.mjs 600" "restart.mjs 420" "soil.mjs 420" \
    "diagnostics.mjs 420" "orvane.mjs 420" "response.mjs 420" "timedrate.mjs 420" "pages.mjs 420" "longlist.mjs 420" \
    "fluorcalc.mjs 420" "recalc.mjs 420" "newuser.mjs 420" "keyboard.mjs 420" "keyfiles.mjs 420" "diagreview.mjs 420" \
    "fluorescence.mjs 420" "kflrefused.mjs 420" "quickcheck.mjs 420" "quicklist.mjs 420" \
    "details.mjs 420" "export.mjs 420" "coldstart.mjs 420" "utilities.mjs 420" \
    "settingsedits.mjs 420" "settingscancel.mjs 420" "demo.mjs 300" "info.mjs 300" "infokeys.mjs 300" "repair.mjs 300" "graph.mjs 300" \
    "power.mjs 300" "combokeys.mjs 300" "signals.mjs 300" "nohup.mjs 300" "wakelock.mjs 300" \
    "graphprefs.mjs 300" "checks.mjs 120"; do
    set -- $t
    if [ "$only" != "  " ] && [[ "$only" != *" $1 "* ]]; then
        continue
    fi
    tests+=("$t")
done
if ((${#tests[@]} == 0)); then
    echo "FAIL browser test: no test named${only% }"
    exit 1
fi
echo "browser: ${#tests[@]} tests, $side at a time (output in $logs)"
# One test, its output in its own file and its exit code in another.
run_one() {
    local name=$1 limit=$2 start=$SECONDS code=0
    ORVANE_E2E_LIMIT_MS=$(((limit - 10) * 1000)) timeout -k 10 "$limit" node "$name" \
        >"$logs/$name.log" 2>&1 </dev/null &
    echo $! >"$logs/$name.pid"
    wait $! || code=$?
    echo "$code $((SECONDS - start))" >"$logs/$name.done"
}
# Stopped, the run stops the tests still running (timeout, in a process
# group of its own, passes the signal on to its test, which ends its program).
stop_tests() {
    local f
    trap - INT TERM
    for f in "$logs"/*.pid; do
        if [ -e "$f" ] && [ ! -e "${f%.pid}.done" ]; then
            kill -TERM "$(cat "$f")" 2>/dev/null || true
        fi
    done
    wait || true
    echo "browser: stopped"
    exit 1
}
trap stop_tests INT TERM
passed=0
failed=0
failures=""
declare -A reported=()
# Says how each test that ended did; a failed one's output in full.
report() {
    local t name code took
    for t in "${tests[@]}"; do
        set -- $t
        name=$1
        [ -e "$logs/$name.done" ] && [ -z "${reported[$name]:-}" ] || continue
        reported[$name]=1
        read -r code took <"$logs/$name.done"
        if [ "$code" = 0 ]; then
            passed=$((passed + 1))
            echo "passed: $name (${took} s)"
        else
            failed=$((failed + 1))
            failures+=" $name"
            echo "FAILED: $name (exit $code after ${took} s; screenshots and the last state in $ORVANE_E2E_OUT)"
            sed 's/^/    /' "$logs/$name.log"
        fi
    done
}
running=0
for t in "${tests[@]}"; do
    if ((running >= side)); then
        wait -n || true
        running=$((running - 1))
        report
    fi
    set -- $t
    run_one "$1" "$2" &
    running=$((running + 1))
done
wait
report
echo "browser: $passed passed, $failed failed${failures:+ (failed:$failures)}"
((failed == 0 && passed == ${#tests[@]}))
