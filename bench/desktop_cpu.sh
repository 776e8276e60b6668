#!/usr/bin/env bash
# What the show costs a desktop while it plays: its CPU as a share of one core,
# the X server's in the same interval, the pictures a second, and the time from
# exec to its first picture, for the 960x600 window, square full screen
# (1600x1000) and 4:3 full screen (1440x1080).
# usage: desktop_cpu.sh TAVIR [SECONDS]
# Each mode gets a private Xvfb of its own at 1920x1080 (about 60 Hz), so
# every run measures the same fresh window and nothing of the desktop's.
# TAVIR_PRESENT (default surface) is how the picture reaches the window for
# the CPU figures; the start is also timed without it, as a user starts the show.
set -euo pipefail

tavir=$(realpath "$1")
seconds=${2:-10}
here=$(dirname "$(realpath "$0")")
probe=$(dirname "$tavir")/tavir-desktop-probe

if [ -z "${TAVIR_BENCH_MODE:-}" ]; then
  [ -x "$probe" ] || { echo "desktop_cpu: $probe was not built (it needs libx11-dev and libxdamage-dev; make deps)" >&2; exit 1; }
  [ -f "$(dirname "$tavir")/ibo.mod" ] || { echo "desktop_cpu: no ibo.mod beside $tavir" >&2; exit 1; }
  for mode in window square 4:3; do
    TAVIR_BENCH_MODE=$mode TAVIR_XVFB_SCREEN=1920x1080x24 "$here/../scripts/with-xvfb.sh" "$0" "$@"
  done
  exit 0
fi

case "$TAVIR_BENCH_MODE" in
  window) flags=(--window) ;;
  square) flags=(--fullscreen --aspect square) ;;
  4:3) flags=(--fullscreen --aspect 4:3) ;;
  *) echo "desktop_cpu: unknown mode $TAVIR_BENCH_MODE" >&2; exit 2 ;;
esac
xvfb=$TAVIR_XVFB_PID

cd "$(dirname "$tavir")"
# The CPU on the asked-for path; the start on the path the show chooses itself.
cost=$(SDL_AUDIODRIVER=dummy TAVIR_PRESENT=${TAVIR_PRESENT:-surface} \
  "$probe" --other-pid "$xvfb" 3 "$seconds" -- "$tavir" "${flags[@]}" --no-setup)
start=$(env -u TAVIR_PRESENT SDL_AUDIODRIVER=dummy "$probe" 0 0.5 -- "$tavir" "${flags[@]}" --no-setup)
printf 'desktop_cpu: %-7s %s\n' "$TAVIR_BENCH_MODE" "$cost"
printf 'desktop_cpu: %-7s start on its own choice of path: %s\n' "$TAVIR_BENCH_MODE" "${start%%, *}"
