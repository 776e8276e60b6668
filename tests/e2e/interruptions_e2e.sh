#!/usr/bin/env bash
# The show ended from outside, end to end: a signal in the setup dialog,
# under an error box and in the show, and its X server killed in the dialog,
# under an error box and in the show. Each case runs the real tavir on an X
# server of its own (killing the shared one would end other tests' windows).
# usage: interruptions_e2e.sh CASE TAVIR MAKE_TEST_MODULE
#   CASE: signal_STAGE_SIGNAL or lost_display_STAGE, STAGE one of dialog,
#   sound_box, module_box, show; SIGNAL one of HUP, INT, TERM.
set -uo pipefail

case_name=$1
tavir=$2
make_module=$3
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then echo "skipped: no Xvfb or xdotool"; exit 77; fi

# A server of this case's own, started by the script every X run uses.
if [ -z "${TAVIR_OWN_XVFB:-}" ]; then
  TAVIR_OWN_XVFB=1 exec "$(dirname "$0")/../../scripts/with-xvfb.sh" "$0" "$@"
fi
number=${DISPLAY#:}

case_label=$case_name
show_output=1
# shellcheck source=SCRIPTDIR/show_process.sh
. "$(dirname "$0")/show_process.sh"

show_title="TAVIR - a quorlen and friends presentation"
dialog_title="T A V I R - a quorlen & friends presentation"
sound_error="FSOUND_Init - Can't initialize player"
# In the sanitizer build a signal in the show is checked for leaks as well: a
# leak report would turn its exit code into 1. What the system libraries keep
# until the end is suppressed by name in scripts/lsan.supp; elsewhere leaks are not looked for.
if [[ "$case_name" == signal_show_* ]]; then
  suppressions="$(cd "$(dirname "$0")/../.." && pwd)/scripts/lsan.supp"
  export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
else
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi
unset TAVIR_WINDOWED TAVIR_SKIP_SETUP WAYLAND_DISPLAY SDL_VIDEODRIVER

# Terminated, not killed: the server closes every client's connection all the
# same, and takes its lock file and socket with it, which a later server
# looking for a free display number would otherwise trip over. Its parent
# reaps it, so an exited server may linger a moment as a zombie.
stop_xvfb() {
  kill -TERM "$TAVIR_XVFB_PID" 2>/dev/null || return 0
  local state
  for _ in $(seq 100); do
    read -r _ _ state _ <"/proc/$TAVIR_XVFB_PID/stat" 2>/dev/null || return 0
    [ "$state" = Z ] && return 0
    sleep 0.05
  done
}
trap cleanup EXIT

stage=${case_name#signal_}
stage=${stage#lost_display_}
signal=
if [[ "$case_name" == signal_* ]]; then
  signal=${stage##*_}
  stage=${stage%_*}
fi

# The stage, and what it ends with: the exit code, and the line that must be
# on the output exactly once (the box's text, where there is a box).
"$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"
args=(--window)
export SDL_AUDIODRIVER=dummy
case "$stage" in
dialog) title=$dialog_title expected_rc=1 once='' ;;
show) title=$show_title expected_rc=0 once='' args+=(--no-setup) ;;
sound_box)
  title=Error expected_rc=1 once=$sound_error args+=(--no-setup)
  export SDL_AUDIODRIVER=none_here
  ;;
module_box)
  # The box names the module the user gave.
  title=Error expected_rc=1 once="FMUSIC_LoadSong - Can't load the module $work/missing.mod"
  args+=(--no-setup --module "$work/missing.mod")
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
# A lost display is a reported display error: 0, unless a box had already
# reported the failure that decides the exit.
[ -z "$signal" ] && [ "$stage" = dialog ] && expected_rc=0

(cd "$work" && exec "$tavir" "${args[@]}" >"$work/out.txt" 2>&1) &
pid=$!

# Waits for a window of the show's process with the stage's title.
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || fail "ended before its \"$title\" window appeared"
  if [ "$title" = Error ]; then
    # SDL's box is a window of its own X connection, found by its name.
    xwininfo -root -children 2>/dev/null | grep -qF ' "Error": ' && break
  else
    [ -n "$(xdotool search --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null)" ] && break
  fi
  sleep 0.1
done
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "ended while its \"$title\" window was up"
# What the show started: SDL shows its box from a child holding the show's
# X connection. None of them may outlive the show by more than a second.
children=$(pgrep -P "$pid")
if [ "$title" = Error ] && [ -z "$children" ]; then fail "no child process shows the box"; fi

if [ -n "$signal" ]; then
  kill -"$signal" "$pid"
else
  stop_xvfb
fi
wait_exit 5
[ "$rc" -eq "$expected_rc" ] || fail "exit code $rc, not $expected_rc"
for _ in $(seq 10); do
  left=
  # A zombie has ended; whoever adopted it may be slow to reap it.
  for child in $children; do
    read -r _ _ state _ <"/proc/$child/stat" 2>/dev/null && [ "$state" != Z ] && left+=" $child"
  done
  [ -z "$left" ] && break
  sleep 0.1
done
[ -z "$left" ] || fail "its child process$left outlived it by a second"

if [ -n "$once" ]; then
  [ "$(grep -cF "$once" "$work/out.txt")" -eq 1 ] || fail "\"$once\" is not on the output exactly once"
fi
if [ -z "$signal" ]; then
  [ "$(grep -c "^tavir: lost the display :$number: " "$work/out.txt")" -eq 1 ] ||
    fail "not one line saying the display :$number was lost"
  ! grep -qiE "X connection|XIO|Gdk|Fatal IO" "$work/out.txt" || fail "Xlib's or GDK's own words reached the output"
  # The box's echo is its first line, a blank one, and two that say why and what to do.
  lines=$(($([ -n "$once" ] && echo 4 || echo 0) + 1))
  [ "$(wc -l <"$work/out.txt")" -eq "$lines" ] || fail "more on the output than the report and the box"
fi
echo "ok ($case_name)"
