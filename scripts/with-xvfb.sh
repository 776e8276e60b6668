#!/usr/bin/env bash
# Runs a command with DISPLAY on a private Xvfb server, started here and stopped after.
# Xvfb picks a free display number itself and writes it to us once it listens
# (-displayfd), so runs side by side never share, or stop, each other's server.
# TAVIR_XVFB_SCREEN sets its screen (WIDTHxHEIGHTxDEPTH, 1280x1024x24 unless given).
# The command finds the server's process in TAVIR_XVFB_PID (to measure or stop it).
#
# -noreset: by default an X server resets when its last client leaves, and drops
# every connection still in its handshake then. A test polling the server with
# short-lived clients (xdotool, xwininfo) while the show connects would now and
# then see the show fail to open the display.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "with-xvfb: Xvfb is not installed (make deps)" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${TAVIR_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/log" &
xvfb=$!
# Blocks until Xvfb writes its number, or gives an empty one if it exits first.
display=$(timeout 30 head -n 1 "$work/display" || true)
if ! [[ "$display" =~ ^[0-9]+$ ]] || ! kill -0 "$xvfb" 2>/dev/null; then
  echo "with-xvfb: Xvfb did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi
export DISPLAY=":$display" TAVIR_XVFB_PID=$xvfb
"$@"
