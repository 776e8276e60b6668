# shellcheck shell=bash
# Sourced by the end-to-end scripts: the scratch folder $work, the show's
# process $pid (killed on exit if still running), fail and wait_exit.
# fail names the case by $case_label; with show_output=1 it also prints the
# show's output, $work/out.txt.

work=$(mktemp -d)
pid=
# SIGKILL: SDL turns SIGTERM into a quit event, which a hung show never reads.
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL (${case_label:?}): $*"
  if [ -n "${show_output:-}" ]; then
    echo "--- tavir's output:"
    cat "$work/out.txt" 2>/dev/null
  fi
  exit 1
}

# Waits up to $1 seconds for the show to end; sets rc for the script that sourced this.
# shellcheck disable=SC2034
wait_exit() {
  local tenths=$(($1 * 10))
  for _ in $(seq "$tenths"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running after $1 s"
  wait "$pid"
  rc=$?
  pid=
}
