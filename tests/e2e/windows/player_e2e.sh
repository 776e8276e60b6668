#!/usr/bin/env bash
# The full-screen toggle and player mode's pause of the real tavir.exe under
# wine, on the private X server of scripts/with-wine.sh.
# usage: player_e2e.sh CASE TAVIR_EXE PROBE_EXE MAKE_TEST_MODULE_EXE
# Exits 77 (skipped) outside that harness.
set -uo pipefail

case_name=$1
tavir=$2
probe=$3
make_module=$4
title="TAVIR - a quorlen and friends presentation"

if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no wine prefix or DISPLAY (run through scripts/with-wine.sh)"
  exit 77
fi

case_label=$case_name
show_output=1
# shellcheck source=SCRIPTDIR/../show_process.sh
. "$(dirname "$0")/../show_process.sh"

unset TAVIR_SKIP_SETUP TAVIR_WINDOWED TAVIR_ASPECT TAVIR_PLAYER

start() {
  xdotool mousemove 0 0
  (cd "$work" && exec wine "$tavir" --no-setup --window "$@" >"$work/out.txt" 2>"$work/err.txt") &
  pid=$!
}

# Its console output comes with CR LF line ends.
probe() { (cd "$work" && wine "$probe" "$@") | tr -d '\r'; }

# A key as a person presses it, to whichever window has the focus.
press() {
  xdotool key "$1"
  sleep 0.5
}

running() { kill -0 "$pid" 2>/dev/null || fail "the show ended $1"; }

# Waits up to 10 s for the window to have (frame yes) or lack (frame no) its frame.
frame_becomes() {
  local shape
  for _ in $(seq 20); do
    shape=$(probe window "$title") || fail "no window titled \"$title\""
    grep -qxF "frame $1" <<<"$shape" && return 0
    sleep 0.5
  done
  fail "the window's frame is not \"$1\" $2: $shape"
}

(cd "$work" && wine "$make_module" ibo.mod valid) || fail "cannot write the test module"

case "$case_name" in
full_screen_toggle)
  start
  frame_becomes yes "at the start"
  sleep 1
  press alt+Return
  frame_becomes no "after Alt+Enter"
  shape=$(probe window "$title")
  screen=$(sed -n 's/^screen //p' <<<"$shape")
  grep -qxF "client $screen" <<<"$shape" || fail "full screen, the window is not the screen's $screen: $shape"
  running "on Alt+Enter"
  press alt+Return
  frame_becomes yes "after a second Alt+Enter"
  press F11
  frame_becomes no "after F11"
  press Shift_L
  running "on Shift alone"
  press space
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
pause)
  start --player --start 40
  probe window "$title" >/dev/null || fail "no window titled \"$title\""
  window=$(xdotool search --sync --onlyvisible --name "^$title\$" | tail -n 1)
  sleep 1
  press space
  # The timeline goes after 2 s; then the picture holds still.
  sleep 2.5
  import -window "$window" "$work/first.png" 2>/dev/null || fail "cannot take a screenshot"
  sleep 1
  import -window "$window" "$work/second.png" 2>/dev/null || fail "cannot take a screenshot"
  differ=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "paused, two pictures 1 s apart differ in $differ pixels"
  brightest=$(convert "$work/first.png" -colorspace Gray -format '%[fx:maxima]' info:)
  [ "$brightest" != 0 ] || fail "the paused window is black"
  press space
  sleep 1
  import -window "$window" "$work/third.png" 2>/dev/null || fail "cannot take a screenshot"
  differ=$(compare -metric AE "$work/second.png" "$work/third.png" null: 2>&1)
  [ "$differ" != 0 ] || fail "resumed, the picture still holds"
  press q
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after Q, not 0"
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
echo "ok ($case_name)"
