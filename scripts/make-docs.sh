#!/usr/bin/env bash
# Remakes the pictures of docs/ from the current builds, on a private X server
# (make docs): the contact sheet, the assets, the show in its window, player mode with
# its timeline, the setup dialog, and the page's form and show in headless Chromium.
# usage: make-docs.sh BUILD_DIR WEB_BUILD_DIR OUT_DIR
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)
out=$(mkdir -p "$3" && cd "$3" && pwd)
# Always a server of our own: on a desktop's, other windows would be in the pictures.
if [ -z "${TAVIR_DOCS_SERVER:-}" ]; then
  TAVIR_DOCS_SERVER=1 exec "$root/scripts/with-xvfb.sh" "$0" "$@"
fi

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/ibo.mod" "$work/ibo.mod"
export SDL_AUDIODRIVER=dummy
unset TAVIR_WINDOWED TAVIR_PLAYER TAVIR_SKIP_SETUP TAVIR_ASPECT
show_title="TAVIR - a quorlen and friends presentation"
dialog_title="T A V I R - a quorlen & friends presentation"

# window TITLE: the last mapped window of the show titled TITLE, once it is viewable.
window() {
  local found=
  for _ in $(seq 300); do
    found=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | tail -n 1)
    if [ -n "$found" ] && xwininfo -id "$found" 2>/dev/null | grep -q IsViewable; then
      echo "$found"
      return 0
    fi
    sleep 0.1
  done
  echo "make-docs: no window titled \"$1\"" >&2
  return 1
}

shot() {
  xdotool windowraise "$1"
  sleep 0.3
  import -window "$1" "$out/$2"
  echo "$out/$2"
}

# ends WHAT: waits for the program to end after the key that ends it, and fails, rather
# than waits on, when ten seconds go by without it ending.
ends() {
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" || true
      pid=
      return 0
    fi
    sleep 0.1
  done
  echo "make-docs: $1 did not end on its key" >&2
  return 1
}

"$build/tavir-render" sheet --out "$out/sheet.png"
echo "$out/sheet.png"
# The built-in assets at 4x, drawn by the art tools from assets/ with Debian's Pillow.
/usr/bin/python3 -B "$root/tools/art/contact_sheet.py" "$root/assets" "$out/assets.png"
echo "$out/assets.png"

# The show paused at the title over the balls, once the timeline of its pause
# has gone; then at 3x, 35 s on, the timeline the seek shows over the picture,
# with the preview of the moment under the pointer.
(cd "$work" && exec "$build/tavir" --no-setup --window --no-sound --player --start 0:36) &
pid=$!
show=$(window "$show_title")
xdotool mousemove 1279 1023
xdotool windowfocus --sync "$show"
sleep 0.3
xdotool key --window "$show" space
sleep 2.6
shot "$show" show_window.png
xdotool windowsize --sync "$show" 960 600
sleep 0.5
xdotool key --window "$show" Right Right Right Right Right Right Right
# The pointer resting on the track, two thirds along: the exact frame there.
xdotool mousemove --window "$show" 592 578
sleep 0.5
shot "$show" player.png
# Typed, not sent: a show that closes its window on the key's press leaves
# no window for a sent release, which xdotool takes for an error.
xdotool windowfocus --sync "$show"
xdotool key Escape
ends "the show"

# The setup dialog as it opens; Escape is its Cancel. GTK takes no key sent to the window
# itself (xdotool key --window sends it with XSendEvent, and the dialog stayed open), so
# the key is typed as a keyboard would, once the dialog holds the focus.
(cd "$work" && exec "$build/tavir") &
pid=$!
dialog=$(window "$dialog_title")
sleep 0.5
shot "$dialog" setup_dialog.png
xdotool windowfocus --sync "$dialog"
xdotool key Escape
ends "the setup dialog"

# The page: its setup form and the show at the title over the balls.
read -r -a ws <<<"$("$root/scripts/node-websocket-flag.sh")"
node "${ws[@]}" "$root/scripts/web-screenshots.mjs" "$web" "$work/web" >/dev/null
cp "$work/web/form.png" "$out/web-form.png"
cp "$work/web/show-4300.png" "$out/web-show.png"
echo "$out/web-form.png"
echo "$out/web-show.png"
