#!/usr/bin/env bash
# End-to-end runs of the real tavir.exe under wine, on the private X server of
# scripts/with-wine.sh. usage: show_e2e.sh CASE TAVIR_EXE PROBE_EXE MAKE_TEST_MODULE_EXE DOWNLOAD_ZIP
# Exits 77 (skipped) outside that harness.
set -uo pipefail

case_name=$1
tavir=$2
probe=$3
make_module=$4
download=$5
# The icon as drawn, to compare the one the windows show with.
icons=$(cd "$(dirname "$0")/../../../assets/icon" && pwd)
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

# The show started in $run_dir (default $work).
start() {
  (cd "${run_dir:-$work}" && exec wine "$tavir" "$@" >"$work/out.txt" 2>&1) &
  pid=$!
}

# Its console output comes with CR LF line ends.
probe() { (cd "$work" && wine "$probe" "$@") | tr -d '\r'; }

# A key as a person presses it, to whichever window has the focus.
press() { xdotool key "$1"; }

valid_module() { (cd "$work" && wine "$make_module" ibo.mod valid) || fail "cannot write the test module"; }

# The window titled $1 shows the program's icon in its title bar and taskbar button,
# as wine hands it to the desktop; $2 names it.
shows_icon() {
  local window verdict
  window=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  [ -n "$window" ] || fail "no X window for $2"
  xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon.txt" 2>&1
  verdict=$(/usr/bin/python3 "$(dirname "$0")/shown_icon.py" "$work/icon.txt" "$icons") || fail "$2: $verdict"
}

expect_line() { grep -qxF "$2" <<<"$1" || fail "no line \"$2\" in: $1"; }

# The show in a window without the dialog, with more arguments, its stderr
# apart in $work/err.txt and the pointer parked where it moves nothing.
start_window() {
  xdotool mousemove 0 0
  (cd "$work" && exec wine "$tavir" --no-setup --window "$@" >"$work/out.txt" 2>"$work/err.txt") &
  pid=$!
}

press_and_wait() {
  press "$1"
  sleep 0.5
}

running() { kill -0 "$pid" 2>/dev/null || fail "the show ended $1"; }

# shot NAME: the show's window $window, in $work/NAME.png.
shot() { import -window "$window" "$work/$1.png" 2>/dev/null || fail "cannot take a screenshot"; }

# differ A B: how many pixels shots A and B differ in.
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1; }

# shots_apart A B: shots A and then B a second later.
shots_apart() {
  shot "$1"
  sleep 1
  shot "$2"
}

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

case "$case_name" in
dialog_escape)
  valid_module
  start
  lists=$(probe dialog) || fail "no setup dialog"
  expect_line "$lists" "1012 0 Direct Sound|Windows Multimedia WaveOut"
  expect_line "$lists" "1011 0 Autodetect|Standard Blend Mode Mixer|Standard Blend Mode Mixer with MU-Law compression|Pentium Optimized MMX Mixer|PPro/P2/P3 Optimized MMX Mixer|Quality 32bit Interpolating FPU Mixer|Quality 32bit Interpolating FPU Mixer with MU-Law"
  expect_line "$lists" "1005 1 Fullscreen|Windowed"
  grep -qE '^1010 0 [^|]+' <<<"$lists" || fail "no sound device listed, first selected: $lists"
  press Escape
  wait_exit 30
  [ "$rc" -eq 1 ] || fail "exit code $rc after Escape, not 1"
  ;;
dialog_return_key)
  valid_module
  start
  probe dialog >/dev/null || fail "no setup dialog"
  press Return
  shape=$(probe window "$title") || fail "no window titled \"$title\" after Return"
  expect_line "$shape" "frame yes"
  sleep 1
  press space
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
full_screen_key)
  valid_module
  export TAVIR_SKIP_SETUP=1
  start
  shape=$(probe window "$title") || fail "no window titled \"$title\""
  screen=$(sed -n 's/^screen //p' <<<"$shape")
  expect_line "$shape" "client $screen"
  expect_line "$shape" "frame no"
  sleep 1
  press space
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
missing_module | no_sound)
  text="FMUSIC_LoadSong - Can't load the module ibo.mod"
  if [ "$case_name" = no_sound ]; then
    valid_module
    text="FSOUND_Init - Can't initialize player"
    # Wine's ALSA driver switched off for this run: no sound device at all.
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winealsa.drv=d"
  fi
  export TAVIR_SKIP_SETUP=1 TAVIR_WINDOWED=1
  # A copy of the program, so the build's ibo.mod beside it is not found either.
  mkdir "$work/bin"
  cp "$tavir" "$work/bin/tavir.exe"
  tavir=$work/bin/tavir.exe
  start
  shown=$(probe box Error) || fail "no error box"
  [ "$(head -n 1 <<<"$shown")" = "$text" ] || fail "the box says \"$shown\", not \"$text\""
  expect_line "$shown" "on top yes"
  wait_exit 30
  [ "$rc" -eq 1 ] || fail "exit code $rc, not 1"
  ;;
download)
  # Unzipped into an empty folder, as a person would, and run from there.
  run_dir=$work/unzipped
  if ! mkdir "$run_dir" || ! (cd "$run_dir" && cmake -E tar xf "$download"); then fail "cannot unzip $download"; fi
  files=$(find "$run_dir" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = "LICENSE README.txt ibo.mod tavir.exe " ] || fail "the download holds: $files"
  grep -q '^MIT License' "$run_dir/LICENSE" || fail "LICENSE is not the MIT licence"
  # README.txt names every flag the program's own usage names.
  usage=$(cd "$run_dir" && wine ./tavir.exe --help | tr -d '\r')
  flags=$(grep -oE -- '--[a-z][a-z-]*' <<<"$usage" | sort -u)
  [ -n "$flags" ] || fail "tavir.exe --help names no flags: $usage"
  for flag in $flags; do
    grep -qe "$flag" "$run_dir/README.txt" || fail "README.txt does not name $flag"
  done
  [ "$(grep -c $'\r$' "$run_dir/README.txt")" -eq "$(wc -l <"$run_dir/README.txt")" ] ||
    fail "README.txt has lines without Windows' line end"
  version=$(basename "$download" | sed -n 's/^tavir-\(.*\)-win64\.zip$/\1/p')
  (cd "$run_dir" && wine ./tavir.exe --version) | tr -d '\r' | grep -qxF "tavir $version" ||
    fail "tavir.exe --version does not say tavir $version"
  tavir=$run_dir/tavir.exe
  info=$(probe file "$tavir")
  expect_line "$info" "ProductName TAVIR"
  expect_line "$info" "ProductVersion $version"
  expect_line "$info" "FileVersion $version"
  grep -q '^FileDescription .' <<<"$info" || fail "no file description: $info"
  grep -qE '^icons [1-9]' <<<"$info" || fail "tavir.exe carries no icon: $info"
  start
  probe dialog >/dev/null || fail "no setup dialog from the unzipped folder"
  shows_icon "T A V I R - a quorlen & friends presentation" "the dialog"
  press Return
  probe window "$title" >/dev/null || fail "no window titled \"$title\" after Return"
  shows_icon "$title" "the show's window"
  sleep 1
  press space
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
command_line)
  # With its output going somewhere, the program writes there; CR LF line ends.
  run() { (cd "$work" && wine "$tavir" "$@" >"$work/out.txt" 2>"$work/err.txt"); rc=$?; tr -d '\r' <"$work/out.txt" >"$work/out"; tr -d '\r' <"$work/err.txt" >"$work/err"; }
  run --help
  [ "$rc" -eq 0 ] || fail "--help: exit code $rc, not 0"
  [ "$(head -n 1 "$work/out")" = "usage: tavir [OPTION]..." ] || fail "--help printed: $(cat "$work/out")"
  grep -qF -- "--no-sound" "$work/out" || fail "--help does not list --no-sound"
  grep -qF "looked for in the working directory, then beside the program." "$work/out" || fail "--help does not say where ibo.mod is looked for"
  run --version
  [ "$rc" -eq 0 ] || fail "--version: exit code $rc, not 0"
  grep -qE '^tavir [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version printed: $(cat "$work/out")"
  run --bogus
  [ "$rc" -eq 2 ] || fail "--bogus: exit code $rc, not 2"
  [ "$(head -n 1 "$work/err")" = "tavir: unknown option --bogus" ] || fail "--bogus said: $(cat "$work/err")"
  ;;
no_sound_flag)
  valid_module
  # No sound device at all, and --no-sound: the show plays in silence.
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winealsa.drv=d"
  start --no-setup --window --no-sound
  probe window "$title" >/dev/null || fail "no window titled \"$title\" with --no-sound"
  sleep 1
  press space
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
module_beside_program)
  # Started from another folder, as a shortcut with another "Start in" does:
  # the module beside tavir.exe plays.
  mkdir "$work/bin"
  cp "$tavir" "$work/bin/tavir.exe"
  (cd "$work/bin" && wine "$make_module" ibo.mod valid) || fail "cannot write the test module"
  tavir=$work/bin/tavir.exe
  start --no-setup --window --no-sound
  probe window "$title" >/dev/null || fail "no window titled \"$title\" with the module beside the program"
  sleep 1
  press space
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
full_length)
  valid_module
  export TAVIR_SKIP_SETUP=1 TAVIR_WINDOWED=1
  start
  probe window "$title" >/dev/null || fail "no window titled \"$title\""
  wait_exit 300
  [ "$rc" -eq 0 ] || fail "exit code $rc at the end of the show, not 0"
  ;;
full_screen_toggle)
  valid_module
  start_window
  frame_becomes yes "at the start"
  sleep 1
  press_and_wait alt+Return
  frame_becomes no "after Alt+Enter"
  shape=$(probe window "$title")
  screen=$(sed -n 's/^screen //p' <<<"$shape")
  grep -qxF "client $screen" <<<"$shape" || fail "full screen, the window is not the screen's $screen: $shape"
  running "on Alt+Enter"
  press_and_wait alt+Return
  frame_becomes yes "after a second Alt+Enter"
  press_and_wait F11
  frame_becomes no "after F11"
  press_and_wait Shift_L
  running "on Shift alone"
  press_and_wait space
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
pause)
  valid_module
  start_window --player --start 40
  probe window "$title" >/dev/null || fail "no window titled \"$title\""
  window=$(xdotool search --sync --onlyvisible --name "^$title\$" | tail -n 1)
  sleep 1
  press_and_wait space
  # The timeline goes after 2 s; then the picture holds still.
  sleep 2.5
  import -window "$window" "$work/first.png" 2>/dev/null || fail "cannot take a screenshot"
  sleep 1
  import -window "$window" "$work/second.png" 2>/dev/null || fail "cannot take a screenshot"
  differ=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "paused, two pictures 1 s apart differ in $differ pixels"
  brightest=$(convert "$work/first.png" -colorspace Gray -format '%[fx:maxima]' info:)
  [ "$brightest" != 0 ] || fail "the paused window is black"
  press_and_wait space
  sleep 1
  import -window "$window" "$work/third.png" 2>/dev/null || fail "cannot take a screenshot"
  differ=$(compare -metric AE "$work/second.png" "$work/third.png" null: 2>&1)
  [ "$differ" != 0 ] || fail "resumed, the picture still holds"
  press_and_wait q
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after Q, not 0"
  ;;
pointer)
  # The mouse as xdotool reaches wine's window: a click on the picture
  # pauses (two pictures 1 s apart alike once the timeline has gone), a
  # second plays on, and a double click switches full screen and back.
  valid_module
  start_window --player --start 40
  probe window "$title" >/dev/null || fail "no window titled \"$title\""
  window=$(xdotool search --sync --onlyvisible --name "^$title\$" | tail -n 1)
  sleep 1
  click() {
    xdotool mousemove --window "$window" 200 100 2>/dev/null || fail "cannot move the pointer"
    sleep 0.3
    xdotool click --repeat "$1" --delay 100 1 2>/dev/null || fail "cannot click"
    sleep 0.5
  }
  click 1
  sleep 2.5
  import -window "$window" "$work/first.png" 2>/dev/null || fail "cannot take a screenshot"
  sleep 1
  import -window "$window" "$work/second.png" 2>/dev/null || fail "cannot take a screenshot"
  differ=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "after a click on the picture, two pictures 1 s apart differ in $differ pixels"
  click 1
  sleep 1
  import -window "$window" "$work/third.png" 2>/dev/null || fail "cannot take a screenshot"
  differ=$(compare -metric AE "$work/second.png" "$work/third.png" null: 2>&1)
  [ "$differ" != 0 ] || fail "after a second click the picture still holds"
  click 2
  frame_becomes no "after a double click"
  running "on a double click"
  window=$(xdotool search --sync --onlyvisible --name "^$title\$" | tail -n 1)
  click 2
  frame_becomes yes "after a second double click"
  press_and_wait q
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after Q, not 0"
  ;;
media_keys)
  # WM_APPCOMMAND's play/pause holds the picture as Space does, play plays
  # on, and stop ends the show as Escape does.
  valid_module
  start_window --player --start 40
  probe window "$title" >/dev/null || fail "no window titled \"$title\""
  window=$(xdotool search --sync --onlyvisible --name "^$title\$" | tail -n 1)
  sleep 1
  probe command "$title" play_pause || fail "cannot send play/pause"
  # The timeline goes after 2 s; then the picture holds still.
  sleep 3
  shots_apart first second
  differ=$(differ first second)
  [ "$differ" = 0 ] || fail "after play/pause, two pictures 1 s apart differ in $differ pixels"
  # Pause leaves a paused show paused: once its timeline has gone again, the
  # same picture.
  probe command "$title" pause || fail "cannot send pause"
  sleep 3
  shot third
  differ=$(differ second third)
  [ "$differ" = 0 ] || fail "pause resumed a paused show: the pictures differ in $differ pixels"
  # Play plays on: two pictures within its timeline's 2 s differ.
  probe command "$title" play || fail "cannot send play"
  sleep 0.3
  shots_apart fourth fifth
  differ=$(differ fourth fifth)
  [ "$differ" != 0 ] || fail "after play, the picture still holds"
  probe command "$title" stop || fail "cannot send stop"
  wait_exit 30
  [ "$rc" -eq 0 ] || fail "exit code $rc after stop, not 0"
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
echo "ok ($case_name)"
