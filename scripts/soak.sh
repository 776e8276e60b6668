#!/usr/bin/env bash
# The flake hunter: runs the native, the Windows and the browser suites RUNS times each, the
# three side by side, beside a busy loop on every core, and prints each failure with its
# output. A case that fails here once in RUNS runs fails a CI run now and then.
# Usage: scripts/soak.sh RUNS   (make soak SOAK_RUNS=N builds the three trees first)
#   JOBS       ctest's parallel cases in each suite (default 4)
#   SOAK_BUSY  the busy loops (default one per core)
# Every run's log stays in build-soak/, NAME-RUN.log.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:?usage: soak.sh RUNS}
jobs=${JOBS:-4}
logs=$root/build-soak
rm -rf "$logs"
mkdir -p "$logs"

busy=()
stop() {
  [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null
  wait 2>/dev/null
}
trap stop EXIT
for _ in $(seq "${SOAK_BUSY:-$(nproc)}"); do
  (while :; do :; done) &
  busy+=($!)
done

# A suite's command, by name.
suite() {
  case $1 in
  native) "$root/scripts/with-xvfb.sh" ctest --test-dir "$root/build" --output-on-failure -j "$jobs" ;;
  windows) "$root/scripts/with-wine.sh" ctest --test-dir "$root/build-win" --output-on-failure -j "$jobs" ;;
  web)
    ctest --test-dir "$root/build-web" --output-on-failure -j "$jobs" &&
      { read -r -a ws <<<"$("$root/scripts/node-websocket-flag.sh")"
        BUILD_WEB=$root/build-web node "${ws[@]}" --test "$root/tests/web/page_test.mjs"; }
    ;;
  esac
}

# RUNS runs of one suite, one after another; each failed run's log is named in NAME.failed.
soak() {
  local run start
  for run in $(seq "$runs"); do
    start=$SECONDS
    if suite "$1" >"$logs/$1-$run.log" 2>&1; then
      echo "soak: $1 run $run passed in $((SECONDS - start)) s"
    else
      echo "soak: $1 run $run FAILED in $((SECONDS - start)) s"
      echo "$1-$run.log" >>"$logs/$1.failed"
    fi
  done
}

pids=()
for name in native windows web; do
  soak "$name" &
  pids+=($!)
done
wait "${pids[@]}"

# Each failure with its output: ctest's lines from a failed case to the next case, and the
# page test's failures.
failures=0
for name in native windows web; do
  [ -f "$logs/$name.failed" ] || continue
  while read -r log; do
    failures=$((failures + 1))
    echo "==== soak: $log"
    shown=$(awk '/^ *Start +[0-9]+:|Passed +[0-9.]+ sec|^ok / { show = 0 }
         /\*\*\*|Not Run|^not ok / { show = 1 }
         show || /tests failed out of|^The following tests|^\t/' "$logs/$log")
    # A run that failed before its cases (a build, a server that did not start) shows its end.
    if [ -n "$shown" ]; then echo "$shown"; else tail -n 30 "$logs/$log"; fi
  done <"$logs/$name.failed"
done
echo "soak: $runs runs of each suite beside ${SOAK_BUSY:-$(nproc)} busy loops: $failures failed runs (logs in build-soak/)"
[ "$failures" -eq 0 ]
