#!/usr/bin/env bash
# Holds wine's desktop through a test run (the ctest fixture wine_desktop):
#   hold_desktop.sh hold PROBE_EXE   the probe on the desktop, its output going nowhere
#   hold_desktop.sh release          the probe ended
set -euo pipefail

state=${WINEPREFIX:-$HOME/.wine}
pid_file=$state/desktop-holder.pid
ready=$state/desktop-held

case "${1:-}" in
hold)
  rm -f "$ready"
  ready_there=$(winepath -w "$ready" 2>/dev/null)
  wine "$2" desktop "$ready_there" </dev/null >/dev/null 2>&1 &
  echo $! >"$pid_file"
  for _ in $(seq 300); do
    [ -e "$ready" ] && exit 0
    sleep 0.1
  done
  echo "hold_desktop: the probe was not on the desktop after 30 s"
  exit 1
  ;;
release)
  if [ -e "$pid_file" ]; then
    kill "$(cat "$pid_file")" 2>/dev/null || true
    rm -f "$pid_file" "$ready"
  fi
  ;;
*)
  echo "usage: hold_desktop.sh hold PROBE_EXE | release"
  exit 2
  ;;
esac
