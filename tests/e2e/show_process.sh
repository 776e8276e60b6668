# shellcheck shell=bash
# Sourced by the end-to-end scripts: the scratch folder $work, the show's
# process $pid (killed on exit if still running), fail, wait_exit and key_on.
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

# key_on WINDOW KEY...: each key pressed and let go on WINDOW. Where a press
# closes the window, xdotool stops at the window's going, before the release,
# and the X server, which outlives the case, would hold the key down into the
# next: there a press of it is a repeat, which ends no show. So each key is let
# go again through the server itself, which needs no window.
key_on() {
  local window=$1
  shift
  xdotool key --window "$window" "$@" 2>/dev/null
  local key
  for key in "$@"; do xdotool keyup "$key" 2>/dev/null; done
  return 0
}
