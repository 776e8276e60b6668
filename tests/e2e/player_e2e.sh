#!/usr/bin/env bash
# End-to-end runs of the keys that do not end the show and of player mode,
# with the real tavir under an X server, silent sound, in a 960x600 window
# (an exact 3x picture).
# usage: player_e2e.sh CASE TAVIR MAKE_TEST_MODULE TAVIR_RENDER
# Exits 77 (skipped) without DISPLAY; scripts/with-xvfb.sh provides one.
set -uo pipefail

case_name=$1
tavir=$2
make_module=$3
render=$4
title="TAVIR - a quorlen and friends presentation"

if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no DISPLAY (run through scripts/with-xvfb.sh)"
  exit 77
fi

case_label=$case_name
show_output=1
# shellcheck source=SCRIPTDIR/show_process.sh
. "$(dirname "$0")/show_process.sh"

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset TAVIR_WINDOWED TAVIR_PLAYER TAVIR_SKIP_SETUP
# Player mode offers itself on the session bus: never on the desktop's of
# whoever runs the tests, only on a case's own (start_bus).
unset DBUS_SESSION_BUS_ADDRESS

"$make_module" "$work/ibo.mod" valid || fail "cannot write the test module"

# start [ARGUMENT...]: the show in a window, its stdout in $work/out.txt and
# its stderr in $work/err.txt, the pointer parked where no window is.
start() {
  xdotool mousemove 1279 1023
  (cd "$work" && exec "$tavir" --no-setup --window "$@" >"$work/out.txt" 2>"$work/err.txt") &
  pid=$!
}

running() { kill -0 "$pid" 2>/dev/null || fail "the show ended $1"; }

# The scenes' starts after the first, in ticks.
scene_starts="2112 4240 6359 8476 10680 12713 14701 15062 16394 16954"

# A session bus of the case's own, stopped when the case ends.
bus=
start_bus() {
  if ! command -v dbus-daemon >/dev/null || ! command -v playerctl >/dev/null; then
    echo "skipped: no dbus-daemon or playerctl (make deps)"
    exit 77
  fi
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" &
  bus=$!
  trap 'kill "$bus" 2>/dev/null; cleanup' EXIT
  for _ in $(seq 100); do
    [ -s "$work/bus" ] && break
    sleep 0.1
  done
  [ -s "$work/bus" ] || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

geometry() { xwininfo "$@" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# Waits for the show's window (the last mapped one, as SDL may replace its
# first), gives it the focus and sets window. The show must see the focus
# arrive before a key does: the keys down when it arrives count as held from
# before, so a key pressed at that very moment is not a fresh one.
wait_window() {
  window=
  for _ in $(seq 600); do
    for candidate in $(xdotool search --all --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null); do
      window=$candidate
    done
    if [ -n "$window" ]; then
      if xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; then
        xdotool windowfocus --sync "$window" 2>/dev/null
        sleep 0.3
        return 0
      fi
      window=
    fi
    running "before its window appeared"
    sleep 0.1
  done
  fail "no window titled \"$title\" within 60 s"
}

# The window's inside is 960x600 after the resize, or fail.
resize_to_960x600() {
  xdotool windowsize --sync "$window" 960 600 2>/dev/null
  for _ in $(seq 50); do
    [ "$(geometry -id "$window")" = 960x600 ] && return 0
    sleep 0.1
  done
  fail "the window is $(geometry -id "$window"), not 960x600 after a resize"
}

# Waits up to 5 s for the window's size to become $1.
becomes() {
  for _ in $(seq 50); do
    [ "$(geometry -id "$window")" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window is $(geometry -id "$window"), not $1, $2"
}

key() {
  key_on "$window" "$@"
  sleep 0.3
}

shot() {
  xdotool windowraise "$window"
  import -window "$window" "$1" 2>/dev/null || fail "cannot take a screenshot"
}

# The tick of the last "--start M:SS.SSS" P printed on stderr, 1 s being
# 1,193,182 / 8192 ticks; each TIME names the first millisecond of its tick.
moment_tick() {
  local moment
  moment=$(grep -o -- '--start [0-9:.]*' "$work/err.txt" | tail -n 1 | cut -d' ' -f2)
  [ -n "$moment" ] || fail "P printed no --start on stderr"
  awk -v m="$moment" 'BEGIN { n = split(m, part, ":"); s = n == 2 ? part[1] * 60 + part[2] : part[1];
    printf "%d\n", int(s * 1000 + 0.5) * 1193182 / 8192000 }'
}

# Runs a window manager, openbox, on this script's own X server.
with_openbox() {
  command -v openbox >/dev/null || { echo "skipped: no openbox (make deps)"; exit 77; }
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>/dev/null; cleanup' EXIT
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

# The window shows exactly the render tool's frame at tick $1, scaled 3x.
shows_tick() {
  "$render" frame --tick "$1" --out "$work/frame.png" || fail "tavir-render cannot draw tick $1"
  convert "$work/frame.png" -scale 300% "$work/frame3.png"
  shot "$work/now.png"
  local differ
  differ=$(compare -metric AE "$work/now.png" "$work/frame3.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "the window differs from tick $1 in $differ pixels $2"
}

# click_at X Y [COUNT]: the pointer to the window's inside point, then COUNT
# left clicks there (2 is a double click).
click_at() {
  xdotool mousemove --window "$window" "$1" "$2" 2>/dev/null || fail "cannot move the pointer"
  sleep 0.3
  xdotool click --repeat "${3:-1}" --delay 100 1 2>/dev/null || fail "cannot click"
  sleep 0.3
}

# In a 960x600 window the timeline's band is its last 72 rows (font pixels of
# 2) and its track runs from x 102 to 858: the middle, x 480, is tick 12550
# (86.2 s).
track_y=564

case "$case_name" in
click_to_seek)
  with_openbox
  start --player
  wait_window
  resize_to_960x600
  click_at 480 "$track_y"
  key p
  at=$(moment_tick)
  # 86 s within 3 s: 12550 within 437 ticks.
  if [ "$at" -lt $((12550 - 437)) ] || [ "$at" -gt $((12550 + 437)) ]; then
    fail "a click in the middle of the track went to tick $at, not within 3 s of 86 s"
  fi
  running "after a click on the track"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
click_pauses)
  with_openbox
  start --player --start 40
  wait_window
  resize_to_960x600
  click_at 480 200
  key p
  first=$(moment_tick)
  sleep 2
  key p
  second=$(moment_tick)
  [ "$first" = "$second" ] || fail "after a click on the picture P printed tick $first, then $second 2 s later"
  # A second click plays on.
  click_at 480 200
  sleep 1
  key p
  third=$(moment_tick)
  [ "$third" -gt "$second" ] || fail "after a second click P printed tick $third, not past $second"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
double_click_full_screen)
  with_openbox
  screen=$(geometry -root)
  start --player
  wait_window
  resize_to_960x600
  click_at 480 200 2
  becomes "$screen" "after a double click"
  running "on a double click"
  # Its two presses paused and resumed: the show plays on.
  key p
  first=$(moment_tick)
  sleep 1
  key p
  second=$(moment_tick)
  [ "$second" -gt "$first" ] || fail "after a double click the show holds at tick $first"
  click_at 480 200 2
  becomes 960x600 "after a second double click"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
hover_preview)
  # Paused, the pointer resting on the track shows the timeline and the
  # exact frame at the tick under it: the window is what tavir-render player
  # draws for that moment, pixel for pixel.
  export TAVIR_PRESENT=surface
  with_openbox
  start --player --start 40
  wait_window
  key space
  resize_to_960x600
  key p
  paused=$(moment_tick)
  # The note P shows has gone after 2 s.
  sleep 2.5
  xdotool mousemove --window "$window" 480 "$track_y" 2>/dev/null || fail "cannot move the pointer"
  sleep 1
  shot "$work/hover.png"
  "$render" player --tick "$paused" --paused --hover 12550 --size 960x600 --out "$work/expected.png" ||
    fail "tavir-render cannot draw the player at tick $paused"
  differ=$(compare -metric AE "$work/hover.png" "$work/expected.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "the window with its preview differs from tavir-render player in $differ pixels"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
full_screen_toggle)
  # Alt+Enter and F11 switch to full screen and back; the show goes on.
  screen=$(geometry -root)
  start
  wait_window
  resize_to_960x600
  key alt+Return
  becomes "$screen" "after Alt+Enter"
  running "on Alt+Enter"
  key alt+Return
  becomes 960x600 "after a second Alt+Enter"
  key F11
  becomes "$screen" "after F11"
  key F11
  becomes 960x600 "after a second F11"
  running "on F11"
  key space
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
toggles_keep_the_place | toggles_keep_the_place_openbox)
  # Five times full screen and back: the window returns where it was, at its
  # size, framed by a window manager (openbox, on a server of its own) or not.
  [ "$case_name" = toggles_keep_the_place_openbox ] && with_openbox
  screen=$(geometry -root)
  start --player
  wait_window
  resize_to_960x600
  sleep 0.5
  place() { xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x "," y " " w "x" h }'; }
  before=$(place)
  for round in 1 2 3 4 5; do
    key f
    becomes "$screen" "full screen, round $round"
    key f
    becomes 960x600 "back from full screen, round $round"
    for _ in $(seq 20); do
      [ "$(place)" = "$before" ] && break
      sleep 0.1
    done
    [ "$(place)" = "$before" ] || fail "back from full screen, round $round, the window is at $(place), not $before"
  done
  running "after the toggles"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
modifiers_alone)
  start
  wait_window
  for modifier in Shift_L Shift_R Control_L Control_R Alt_L Alt_R ISO_Level3_Shift Super_L Super_R Caps_Lock Num_Lock alt+Tab; do
    key "$modifier"
    running "on $modifier alone"
  done
  # Caps Lock and Num Lock back as they were.
  key Caps_Lock Num_Lock
  sleep 1
  running "after the modifiers"
  key a
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
start_without_player)
  # A start time implies nothing else: a key still ends the show.
  start --start 1:00
  wait_window
  sleep 1
  running "by itself after starting at 1:00"
  key Left
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after a key, not 0"
  ;;
pause_and_seek)
  # Paused at once: the paused tick lies within 1 s of the start at 40 s, plus what can
  # have played from the program's start until it answered P, however long a loaded machine took.
  began=${EPOCHREALTIME/./}
  start --player --start 40
  wait_window
  key space
  resize_to_960x600
  key p
  paused=$(moment_tick)
  # Timed once P has been answered: a loaded machine may take the pause (read before P)
  # well after xdotool has sent it, and the show plays on until then.
  played=$(((${EPOCHREALTIME/./} - began) * 1193182 / 8192 / 1000000))
  if [ "$paused" -lt $((5826 - 146)) ] || [ "$paused" -gt $((5826 + 146 + played)) ]; then
    fail "paused at tick $paused, not within 1 s of 40 s and the $played ticks that took"
  fi
  # The timeline goes after 2 s; then the picture holds still.
  sleep 2.5
  shot "$work/first.png"
  sleep 1
  shot "$work/second.png"
  differ=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "paused, two pictures 1 s apart differ in $differ pixels"
  shows_tick "$paused" "while paused"
  # On 5 s, still paused.
  key Right
  key p
  moved=$(moment_tick)
  [ "$moved" -eq $((paused + 728)) ] || fail "Right moved from tick $paused to $moved, not on 728 ticks (5 s)"
  sleep 2.5
  shows_tick "$moved" "after Right"
  # Other keys do nothing; Escape ends the show.
  key a Return Tab
  running "on a key that is no control"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
seek_past_the_end)
  # A seek to the end ends the show as its end does: the picture closes,
  # the fade runs its 900 ticks (6.2 s), and the exit code is 0. The fade is
  # timed from before the key, so a loaded machine can only make it longer.
  start --player --start 2:50
  wait_window
  began=${EPOCHREALTIME/./}
  key Right
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$pid" --name "^$title\$" >/dev/null 2>&1 || break
    sleep 0.1
  done
  xdotool search --onlyvisible --pid "$pid" --name "^$title\$" >/dev/null 2>&1 && fail "the window stays after a seek past the end"
  wait_exit 30
  lasted=$(((${EPOCHREALTIME/./} - began) / 1000))
  [ "$lasted" -ge 6100 ] || fail "the show ended $lasted ms after the seek, before its fade's 6.2 s were over"
  [ "$rc" -eq 0 ] || fail "exit code $rc at the end, not 0"
  ;;
end_and_pause_together)
  # Keys sent together reach the show in one batch: a pause after the seek to
  # the end is for a show that is over, and the fade (6.2 s) still ends it.
  start --player --start 170
  wait_window
  xdotool key --delay 0 --window "$window" Next space 2>/dev/null
  xdotool keyup Next space 2>/dev/null
  wait_exit 10
  [ "$rc" -eq 0 ] || fail "exit code $rc at the end, not 0"
  ;;
tick_steps)
  # Ten presses of . from a pause move P's moment by exactly ten ticks, and
  # ten of , back again.
  with_openbox
  start --player --start 40
  wait_window
  resize_to_960x600
  key space
  key p
  paused=$(moment_tick)
  for _ in $(seq 10); do key period; done
  key p
  stepped=$(moment_tick)
  [ "$stepped" -eq $((paused + 10)) ] || fail ". ten times moved from tick $paused to $stepped, not 10 ticks on"
  sleep 2.5
  shows_tick "$stepped" "after ten steps"
  for _ in $(seq 10); do key comma; done
  key p
  back=$(moment_tick)
  [ "$back" -eq "$paused" ] || fail ", ten times went back to tick $back, not $paused"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
speed)
  # ] twice is 1.5x: the picture's time moves 1.5 s a second of play.
  with_openbox
  start --player --start 20
  wait_window
  resize_to_960x600
  key space
  key p
  paused=$(moment_tick)
  key bracketright
  key bracketright
  # Each press timed as it starts: the two take alike long to reach the show.
  began=${EPOCHREALTIME/./}
  key_on "$window" space
  sleep 4
  played=$((${EPOCHREALTIME/./} - began))
  key_on "$window" space
  sleep 0.3
  key p
  moved=$(moment_tick)
  # In ticks: what 1.5x over the time between the two presses makes, within
  # 10% of 6 s (87 ticks); the presses' own delivery lies well inside that.
  expected=$((played * 3 * 1193182 / 2 / 8192 / 1000000))
  gap=$((moved - paused - expected))
  [ "${gap#-}" -le 87 ] || fail "1.5x for $((played / 1000)) ms moved $((moved - paused)) ticks, not $expected within 87"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
saved_frame)
  # S saves tavir-TICK.png in --screenshot-dir: the render tool's frame of that tick, byte for byte.
  with_openbox
  mkdir -p "$work/shots"
  start --player --start 1:30 --screenshot-dir "$work/shots"
  wait_window
  resize_to_960x600
  key space
  key s
  key p
  paused=$(moment_tick)
  for _ in $(seq 50); do
    [ -e "$work/shots/tavir-$paused.png" ] && break
    sleep 0.1
  done
  [ -e "$work/shots/tavir-$paused.png" ] || fail "no tavir-$paused.png in the folder: $(ls "$work/shots")"
  "$render" frame --tick "$paused" --out "$work/frame.png" || fail "tavir-render cannot draw tick $paused"
  cmp -s "$work/frame.png" "$work/shots/tavir-$paused.png" || fail "tavir-$paused.png is not the render tool's frame"
  [ "$(identify -format %wx%h "$work/shots/tavir-$paused.png")" = 320x200 ] || fail "the saved frame is not 320x200"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
mute)
  # M silences what SDL's disk audio writes: every sample after it is 0, and
  # M again brings the sound back. The test module plays 7.7 s, once, so
  # Home starts it again before each look.
  with_openbox
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
  size() { stat -c %s "$work/sound.raw"; }
  # grown_by BYTES: waits up to 10 s for the device to write that much more.
  grown_by() {
    local until=$(($(size) + $1))
    for _ in $(seq 100); do
      [ "$(size)" -ge "$until" ] && return 0
      sleep 0.1
    done
    fail "the disk audio stopped at $(size) bytes"
  }
  # loud FROM TO: the bytes in that stretch of the file that are not 0.
  loud() { tail -c +$(($1 + 1)) "$work/sound.raw" | head -c $(($2 - $1)) | tr -d '\0' | wc -c; }
  start --player
  wait_window
  key Home
  from=$(size)
  grown_by 200000
  [ "$(loud "$from" "$(size)")" -gt 0 ] || fail "no sound before M"
  key m
  key Home
  # What the device had queued before M plays out first.
  grown_by 100000
  from=$(size)
  grown_by 300000
  to=$(size)
  [ "$(loud "$from" "$to")" -eq 0 ] || fail "$(loud "$from" "$to") bytes of sound in the $((to - from)) after M"
  key m
  key Home
  grown_by 100000
  from=$(size)
  grown_by 200000
  [ "$(loud "$from" "$(size)")" -gt 0 ] || fail "M again left the sound off"
  key Escape
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Escape, not 0"
  ;;
media_controls)
  # MPRIS: the show is listed, paused and moved by the desktop's controls,
  # which agree with P on where it is; Stop ends it as Escape does.
  start_bus
  start --player --start 40
  wait_window
  for _ in $(seq 100); do
    playerctl --list-all 2>/dev/null | grep -qx tavir && break
    sleep 0.1
  done
  playerctl --list-all 2>/dev/null | grep -qx tavir || fail "playerctl does not list tavir: $(playerctl --list-all 2>&1)"
  [ "$(playerctl -p tavir status)" = Playing ] || fail "status $(playerctl -p tavir status), not Playing"
  [ "$(playerctl -p tavir metadata xesam:title)" = TAVIR ] || fail "title $(playerctl -p tavir metadata xesam:title)"
  # Playing, the position lies between the moments P printed before and after it.
  key p
  before=$(moment_tick)
  position=$(playerctl -p tavir position)
  key p
  after=$(moment_tick)
  awk -v p="$position" -v a="$before" -v b="$after" 'BEGIN { exit !(p >= a * 8192 / 1193182 - 0.2 && p <= b * 8192 / 1193182 + 0.2) }' ||
    fail "playing, the position $position s is not between ticks $before and $after"
  playerctl -p tavir pause || fail "playerctl pause failed"
  sleep 0.5
  [ "$(playerctl -p tavir status)" = Paused ] || fail "status $(playerctl -p tavir status) after pause"
  key p
  paused=$(moment_tick)
  sleep 2
  key p
  [ "$(moment_tick)" -eq "$paused" ] || fail "paused at tick $paused, P says $(moment_tick) 2 s later"
  position=$(playerctl -p tavir position)
  awk -v p="$position" -v t="$paused" 'BEGIN { d = p - t * 8192 / 1193182; exit !(d > -0.2 && d < 0.2) }' ||
    fail "paused at tick $paused, playerctl says $position s"
  # Next goes to the start of the scene after the paused tick's, wherever a
  # loaded machine paused it.
  next=
  for start in $scene_starts; do
    if [ "$start" -gt "$paused" ]; then
      next=$start
      break
    fi
  done
  playerctl -p tavir next || fail "playerctl next failed"
  sleep 0.5
  key p
  [ "$(moment_tick)" -eq "$next" ] || fail "next moved from tick $paused to $(moment_tick), not to $next"
  running "on the desktop's controls"
  playerctl -p tavir stop || fail "playerctl stop failed"
  wait_exit 15
  [ "$rc" -eq 0 ] || fail "exit code $rc after Stop, not 0"
  ;;
bad_start)
  "$tavir" --start 1:5 >"$work/out.txt" 2>"$work/err.txt"
  rc=$?
  [ "$rc" -eq 2 ] || fail "a bad --start exits $rc, not 2"
  [ "$(head -n 1 "$work/err.txt")" = 'tavir: --start: "1:5" is not a time: give seconds (40, 12.5) or minutes and seconds (2:05)' ] ||
    fail "first line: $(head -n 1 "$work/err.txt")"
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
echo "ok ($case_name)"
