#!/usr/bin/env bash
# What each way of presenting costs full screen at the screen sizes people
# have, in the rotozoomer 60-75 s into the show, where every pixel moves:
# the show's CPU and the X server's as shares of one core, side by side for
# today's own scale into the window surface ("surface"), the server's
# scaling ("xrender") and the path the show picks itself ("chosen").
# usage: present_cost.sh TAVIR [ROUNDS]
# Each screen gets a private Xvfb; the paths take turns within each round, so
# a shared machine's load falls on them alike, and each figure is the median
# of the rounds. TAVIR_BENCH_SCREENS and TAVIR_BENCH_PATHS narrow the runs.
set -euo pipefail

tavir=$(realpath "$1")
rounds=${2:-3}
here=$(dirname "$(realpath "$0")")
probe=$(dirname "$tavir")/tavir-desktop-probe
screens=${TAVIR_BENCH_SCREENS:-1280x720 1920x1080 2560x1440 3840x2160}
paths=${TAVIR_BENCH_PATHS:-surface xrender chosen}

if [ -z "${TAVIR_BENCH_SCREEN:-}" ]; then
  [ -x "$probe" ] || { echo "present_cost: $probe was not built (it needs libx11-dev and libxdamage-dev; make deps)" >&2; exit 1; }
  [ -f "$(dirname "$tavir")/ibo.mod" ] || { echo "present_cost: no ibo.mod beside $tavir" >&2; exit 1; }
  for screen in $screens; do
    TAVIR_BENCH_SCREEN=$screen TAVIR_XVFB_SCREEN=${screen}x24 "$here/../scripts/with-xvfb.sh" "$0" "$@"
  done
  exit 0
fi

median() { sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

cd "$(dirname "$tavir")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for _ in $(seq "$rounds"); do
  for shape in square 4:3; do
    for path in $paths; do
      present=()
      [ "$path" = chosen ] || present=(TAVIR_PRESENT="$path")
      line=$(env -u TAVIR_PRESENT "${present[@]}" SDL_AUDIODRIVER=dummy "$probe" --other-pid "$TAVIR_XVFB_PID" 1 14 -- \
        "$tavir" --fullscreen --aspect "$shape" --no-setup --no-sound --start 60)
      program=$(sed -E 's/.*program ([0-9.]+)%.*/\1/' <<<"$line")
      server=$(sed -E 's/.*X server ([0-9.]+)%.*/\1/' <<<"$line")
      echo "$program" >>"$work/${shape/:/x}-$path.program"
      echo "$server" >>"$work/${shape/:/x}-$path.server"
    done
  done
done
for shape in square 4:3; do
  row=""
  for path in $paths; do
    program=$(median <"$work/${shape/:/x}-$path.program")
    server=$(median <"$work/${shape/:/x}-$path.server")
    total=$(awk -v a="$program" -v b="$server" 'BEGIN {printf "%.2f", a + b}')
    row+=$(printf '  %s %5.2f + %5.2f = %5.2f' "$path" "$program" "$server" "$total")
  done
  printf 'present_cost: %-9s %-6s%s (tavir + X server %% of a core, median of %d)\n' "$TAVIR_BENCH_SCREEN" "$shape" "$row" "$rounds"
done
