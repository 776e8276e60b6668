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

case_label=$case_name
show_output=1
# shellcheck source=SCRIPTDIR/show_process.sh
. "$(dirname "$0")/show_process.sh"

show_title="TAVIR - a quorlen and friends presentation"
dialog_title="T A V I R - a quorlen & friends presentation"
sound_error="FSOUND_Init - Can't initialize player"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset TAVIR_WINDOWED TAVIR_SKIP_SETUP WAYLAND_DISPLAY SDL_VIDEODRIVER

# Terminated, not killed: the server closes every client's connection all the
# same, and takes its lock file and socket with it, which a later server
# looking for a free display number would otherwise trip over.
xvfb=
stop_xvfb() {
  if [ -n "$xvfb" ]; then kill -TERM "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; fi
  xvfb=
}
trap 'stop_xvfb; cleanup' EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
number=$(timeout 30 head -n 1 "$work/display" || true)
[[ "$number" =~ ^[0-9]+$ ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$number"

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

if [ -n "$signal" ]; then
  kill -"$signal" "$pid"
else
  stop_xvfb
fi
wait_exit 5
[ "$rc" -eq "$expected_rc" ] || fail "exit code $rc, not $expected_rc"

if [ -n "$once" ]; then
  [ "$(grep -cF "$once" "$work/out.txt")" -eq 1 ] || fail "\"$once\" is not on the output exactly once"
fi
if [ -z "$signal" ]; then
  [ "$(grep -c "^tavir: lost the display :$number: " "$work/out.txt")" -eq 1 ] ||
    fail "not one line saying the display :$number was lost"
  ! grep -qiE "X connection|XIO|Gdk|Fatal IO" "$work/out.txt" || fail "Xlib's or GDK's own words reached the output"
  lines=$(($([ -n "$once" ] && echo 1 || echo 0) + 1))
  [ "$(grep -vc '^sound: ' "$work/out.txt")" -eq "$lines" ] || fail "more on the output than the report"
fi
echo "ok ($case_name)"
