#!/usr/bin/env bash
# End-to-end runs of the real tavir binary under an X server, silent sound.
# usage: show_e2e.sh CASE TAVIR MAKE_TEST_MODULE
# Exits 77 (skipped) without DISPLAY; scripts/with-xvfb.sh provides one.
set -uo pipefail

case_name=$1
tavir=$2
make_module=$3
title="TAVIR - a quorlen and friends presentation"
load_error="FMUSIC_LoadSong - Can't load the module ibo.mod"

case "$case_name" in
no_display | quiet_no_display | unreachable_display | command_line) needs_display= ;;
*) needs_display=1 ;;
esac
if [ -n "$needs_display" ] && [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no DISPLAY (run through scripts/with-xvfb.sh)"
  exit 77
fi

case_label=$case_name
show_output=1
# shellcheck source=SCRIPTDIR/show_process.sh
. "$(dirname "$0")/show_process.sh"

export SDL_AUDIODRIVER=dummy TAVIR_SKIP_SETUP=1
# In a sanitizer build: SDL, D-Bus and the GL driver keep allocations until
# the process ends. Leaks of our own are the unit tests' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset TAVIR_WINDOWED

# start [ARGUMENT...]: the show in $work, its output in $work/out.txt.
start() {
  (cd "$work" && exec "$tavir" "$@" >"$work/out.txt" 2>&1) &
  pid=$!
}

# The show is still running after $1 seconds.
keeps_running() {
  sleep "$1"
  kill -0 "$pid" 2>/dev/null || fail "ended after $1 s without a fresh key"
}

# Waits up to $1 seconds for the show's window to be on the screen; sets
# window. SDL may replace its first window when the renderer starts, so the
# one taken is the last that is mapped.
wait_window() {
  window=
  for _ in $(seq $(($1 * 10))); do
    for candidate in $(xdotool search --all --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null); do
      window=$candidate
    done
    if [ -n "$window" ]; then
      sleep 0.5
      xwininfo -id "$window" 2>/dev/null | grep -q IsViewable && return 0
      window=
    fi
    kill -0 "$pid" 2>/dev/null || fail "ended before its window appeared"
    sleep 0.1
  done
  fail "no window titled \"$title\" within $1 s"
}

# The error box (SDL's own X11 window, titled "Error") is dismissed with
# Return as a person would; the show must then end by itself.
dismiss_error_box() {
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || return 0
    for box in $(xwininfo -root -children 2>/dev/null | awk '/ "Error": / { print $1 }'); do
      key_on "$box" Return
    done
    sleep 0.1
  done
}

# Some pixel of the window is not black. The window is raised first: where
# another test's window lies over it, the X server has nothing to give.
window_shows_a_picture() {
  xdotool windowraise "$window"
  sleep 0.3
  import -window "$window" "$work/shot.png" 2>/dev/null || fail "cannot take a screenshot"
  local brightest
  brightest=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:maxima]' info:)
  [ "$brightest" != 0 ] || fail "the window is black"
}

# The module does not load: once its box is dismissed the show exits 1, its
# output naming the failure; $1 says what was given.
fails_to_load() {
  dismiss_error_box
  wait_exit 30
  [ "$rc" -eq 1 ] || fail "exit code $rc ($1), not 1"
  grep -qF "$load_error" "$work/out.txt" || fail "no \"$load_error\" on the output ($1)"
}

# A key on the show's window ends it with exit code 0; $1 says what ran.
key_ends_it() {
  key_on "$window" space
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key ($1), not 0"
}

geometry() { xwininfo "$@" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

case "$case_name" in
windowed_key | full_screen_key)
  "$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"
  [ "$case_name" = windowed_key ] && export TAVIR_WINDOWED=1
  start
  wait_window 60
  sleep 1
  if [ "$case_name" = windowed_key ]; then
    # Two thirds of the 1280x1024 screen fits 2x.
    [ "$(geometry -id "$window")" = 640x400 ] || fail "window is $(geometry -id "$window"), not 640x400"
  else
    screen=$(geometry -root)
    [ "$(geometry -id "$window")" = "$screen" ] || fail "window is $(geometry -id "$window"), not the screen's $screen"
  fi
  window_shows_a_picture
  key_ends_it "the show"
  ;;
missing_module | truncated_module | noise_module)
  case "$case_name" in
  truncated_module) "$make_module" "$work/ibo.mod" truncated ;;
  noise_module) "$make_module" "$work/ibo.mod" noise ;;
  missing_module)
    # A copy of the program, so the build's ibo.mod beside it is not found either.
    mkdir "$work/bin"
    cp "$tavir" "$work/bin/tavir"
    tavir=$work/bin/tavir
    ;;
  esac
  start
  fails_to_load "$case_name"
  if [ "$case_name" = missing_module ]; then
    grep -qxF "ibo.mod: missing." "$work/out.txt" || fail "the box does not give the reason"
    searched=$(grep "^Places searched: " "$work/out.txt") || fail "the box does not say where ibo.mod was looked for"
    for place in "ibo.mod (the working directory)" "$work/bin/ibo.mod" "/share/games/tavir/ibo.mod"; do
      grep -qF "$place" <<<"$searched" || fail "the places searched leave out $place: $searched"
    done
  fi
  ;;
no_display)
  "$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"
  # Only real drivers, and nothing for them to reach.
  (unset DISPLAY WAYLAND_DISPLAY; export SDL_VIDEODRIVER=x11,wayland; cd "$work" && exec "$tavir" >"$work/out.txt" 2>&1) &
  pid=$!
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc, not 0 (a reported display error)"
  grep -qF "No display" "$work/out.txt" || fail "the report does not say there is no display"
  grep -qF "tavir-render video" "$work/out.txt" || fail "the report does not point to the video export"
  ;;
four_by_three_window)
  "$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"
  start --no-setup --window --aspect 4:3
  wait_window 60
  [ "$(geometry -id "$window")" = 640x480 ] || fail "window is $(geometry -id "$window"), not 640x480"
  window_shows_a_picture
  key_ends_it "the show"
  ;;
held_key)
  # Return goes down while another window has the focus, then the show's
  # window takes it: X's auto-repeat reaches the show, and must not end it.
  "$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"
  start --no-setup --window --no-sound
  wait_window 60
  xdotool mousemove 0 0
  xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
  xdotool keydown Return
  sleep 0.3
  xdotool windowfocus "$window"
  keeps_running 2
  xdotool keyup Return
  keeps_running 0.5
  key_ends_it "a fresh press after the held one"
  ;;
module_beside_program)
  # From a working directory without the module, as ./build/tavir from the
  # repository: the one beside the program plays.
  mkdir "$work/bin" "$work/elsewhere"
  cp "$tavir" "$work/bin/tavir"
  "$make_module" "$work/bin/ibo.mod" valid || fail "cannot write the test module"
  (cd "$work/elsewhere" && exec "$work/bin/tavir" --no-setup --window --no-sound >"$work/out.txt" 2>&1) &
  pid=$!
  wait_window 60
  key_ends_it "the module beside the program"
  ;;
module_flag)
  "$make_module" "$work/other.mod" valid || fail "cannot write the test module"
  start --no-setup --window --no-sound --module "$work/other.mod"
  wait_window 60
  key_ends_it "--module"
  # The box names the file given, not the default.
  load_error="FMUSIC_LoadSong - Can't load the module $work/missing.mod"
  start --no-setup --window --no-sound --module "$work/missing.mod"
  fails_to_load "a missing --module"
  grep -qxF "$work/missing.mod: missing." "$work/out.txt" || fail "the box does not name the file and the reason"
  ;;
no_sound_device)
  # A driver SDL does not have stands for a machine without sound.
  "$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"
  export SDL_AUDIODRIVER=none_here
  start --no-setup --window
  dismiss_error_box
  wait_exit 30
  [ "$rc" -eq 1 ] || fail "exit code $rc, not 1"
  grep -qF "FSOUND_Init - Can't initialize player" "$work/out.txt" || fail "no FSOUND_Init box"
  [ "$(grep -c "no sound device could be opened" "$work/out.txt")" -eq 1 ] || fail "not one line saying no sound device opened"
  grep "no sound device could be opened" "$work/out.txt" | grep -q "none_here" || fail "the line does not give SDL's reason"
  grep -qxF "Start it with --no-sound, or choose another output in the dialog." "$work/out.txt" ||
    fail "the box does not say how to watch in silence"
  ! grep -q "^ALSA lib" "$work/out.txt" || fail "ALSA's own messages reached the terminal"
  # The same machine, in silence.
  start --no-setup --window --no-sound
  wait_window 60
  key_ends_it "--no-sound"
  ;;
quiet_no_display | unreachable_display)
  "$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"
  if [ "$case_name" = quiet_no_display ]; then
    reason="neither DISPLAY nor WAYLAND_DISPLAY is set"
    (unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR SDL_VIDEODRIVER; cd "$work" && exec "$tavir" >"$work/out.txt" 2>&1) &
  else
    reason='cannot connect to the X display ":4242" named by DISPLAY'
    (unset WAYLAND_DISPLAY SDL_VIDEODRIVER; export DISPLAY=:4242; cd "$work" && exec "$tavir" >"$work/out.txt" 2>&1) &
  fi
  pid=$!
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc, not 0 (a reported display error)"
  grep -qF "$reason" "$work/out.txt" || fail "the report does not say: $reason"
  # The report is all there is: no warning of a library SDL tried first.
  [ "$(wc -l <"$work/out.txt")" -eq 1 ] || fail "more than the report on the output"
  ;;
command_line)
  "$tavir" --version >"$work/out.txt" 2>"$work/err.txt" || fail "--version exits $?"
  { grep -qE '^tavir [0-9]+\.[0-9]+' "$work/out.txt" && [ ! -s "$work/err.txt" ]; } ||
    fail "--version: $(cat "$work/out.txt" "$work/err.txt")"
  "$tavir" --help >"$work/out.txt" 2>"$work/err.txt" || fail "--help exits $?"
  for flag in --window --fullscreen --no-setup --no-sound --aspect --module --help --version; do
    grep -qF -- "$flag" "$work/out.txt" || fail "--help does not list $flag"
  done
  [ ! -s "$work/err.txt" ] || fail "--help wrote to stderr"
  "$tavir" --no-such-flag >"$work/out.txt" 2>"$work/err.txt"
  rc=$?
  [ "$rc" -eq 2 ] || fail "an unknown flag exits $rc, not 2"
  [ "$(head -n 1 "$work/err.txt")" = "tavir: unknown option --no-such-flag" ] || fail "first line: $(head -n 1 "$work/err.txt")"
  sed -n 2p "$work/err.txt" | grep -q '^usage: tavir' || fail "the usage does not follow the complaint"
  [ ! -s "$work/out.txt" ] || fail "a bad flag wrote to stdout"
  ;;
full_length)
  "$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"
  export TAVIR_WINDOWED=1
  start
  wait_window 60
  wait_exit 300
  [ "$rc" -eq 0 ] || fail "exit code $rc at the end of the show, not 0"
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
echo "ok ($case_name)"
