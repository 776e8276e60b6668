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

if [ "$case_name" != no_display ] && [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no DISPLAY (run through scripts/with-xvfb.sh)"
  exit 77
fi

work=$(mktemp -d)
pid=
# SIGKILL: SDL turns SIGTERM into a quit event, which a hung show never reads.
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case_name): $*"
  echo "--- tavir's output:"
  cat "$work/out.txt" 2>/dev/null
  exit 1
}

export SDL_AUDIODRIVER=dummy TAVIR_SKIP_SETUP=1
# In a sanitizer build: SDL, D-Bus and the GL driver keep allocations until
# the process ends. Leaks of our own are the unit tests' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset TAVIR_WINDOWED

start() {
  (cd "$work" && exec "$tavir" >"$work/out.txt" 2>&1) &
  pid=$!
}

# Waits up to $1 seconds for the show to end; sets rc.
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
      xdotool key --window "$box" Return 2>/dev/null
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

geometry() { xwininfo $1 | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

case "$case_name" in
windowed_key | full_screen_key)
  "$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"
  [ "$case_name" = windowed_key ] && export TAVIR_WINDOWED=1
  start
  wait_window 60
  sleep 1
  if [ "$case_name" = windowed_key ]; then
    [ "$(geometry "-id $window")" = 960x600 ] || fail "window is $(geometry "-id $window"), not 960x600"
  else
    screen=$(geometry -root)
    [ "$(geometry "-id $window")" = "$screen" ] || fail "window is $(geometry "-id $window"), not the screen's $screen"
  fi
  window_shows_a_picture
  xdotool key --window "$window" space
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
missing_module | truncated_module | noise_module)
  case "$case_name" in
  truncated_module) "$make_module" "$work/ibo.mod" truncated ;;
  noise_module) "$make_module" "$work/ibo.mod" noise ;;
  esac
  start
  dismiss_error_box
  wait_exit 30
  [ "$rc" -eq 1 ] || fail "exit code $rc, not 1"
  grep -qF "$load_error" "$work/out.txt" || fail "no \"$load_error\" on the output"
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
