#!/usr/bin/env bash
# The show's own CPU time while it plays in a window, as a share of one core:
# user + system time from /proc over a fixed interval, after a settling pause.
# usage: desktop_cpu.sh TAVIR [SECONDS]
# Run on a private Xvfb of its own at 1920x1080 (about 60 Hz), so every run
# measures the same fresh window, 3x or 960x600, and nothing of the desktop's.
set -euo pipefail

tavir=$(realpath "$1")
seconds=${2:-10}
here=$(dirname "$(realpath "$0")")

if [ -z "${TAVIR_BENCH_INSIDE_XVFB:-}" ]; then
  exec env TAVIR_BENCH_INSIDE_XVFB=1 TAVIR_XVFB_SCREEN=1920x1080x24 "$here/../scripts/with-xvfb.sh" "$0" "$@"
fi

module_dir=$(dirname "$tavir")
[ -f "$module_dir/ibo.mod" ] || { echo "desktop_cpu: no ibo.mod beside $tavir" >&2; exit 1; }

# Clock ticks of user and system time the process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

(cd "$module_dir" && SDL_AUDIODRIVER=dummy exec "$tavir" --window --no-setup >/dev/null 2>&1) &
pid=$!
trap 'kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null || true' EXIT

sleep 3
kill -0 "$pid" 2>/dev/null || { echo "desktop_cpu: the show ended before it was measured" >&2; exit 1; }
size=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n 1 | xargs -r xwininfo -id 2>/dev/null |
  awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { if (w) print w "x" h; else print "unknown size" }')
before=$(cpu_ticks "$pid")
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ticks "$pid")
end=$(date +%s.%N)

hz=$(getconf CLK_TCK)
awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v hz="$hz" -v size="$size" \
  'BEGIN { printf "desktop_cpu: the show in a %s window under Xvfb used %.1f%% of one core over %.1f s\n", size, 100 * (a - b) / hz / (e - s), e - s }'
