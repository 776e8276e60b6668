#!/usr/bin/env bash
# The show in a 960x600 window on a private Xvfb, first alone, then with every
# core it may run on kept busy: its presents a second, the longest gap between
# two presents, and the audio callback's timing (the longest wait between two
# calls against the length of sound one call delivers, and how many calls came
# later than one more such length would allow, so that a device buffering two
# of them would have run dry). Watched through bench/present_trace.c.
# usage: under_load.sh TAVIR [CORES [SECONDS [FROM]]]   (CORES: the show and the
# load share the first CORES cores, one busy loop each; default 4, 15 s a
# phase, the first FROM seconds into the show, default 3: 60 reaches the
# rotozoomer and the tunnel, the heaviest scenes)
# Run as root, the show is started without CAP_SYS_NICE, so that it gets only
# the priorities an ordinary user may set (root's SDL audio thread runs at -20).
set -euo pipefail

tavir=$(realpath "$1")
cores=${2:-4}
seconds=${3:-15}
from=${4:-3}
here=$(dirname "$(realpath "$0")")

if [ -z "${TAVIR_BENCH_INSIDE_XVFB:-}" ]; then
  exec env TAVIR_BENCH_INSIDE_XVFB=1 TAVIR_XVFB_SCREEN=1920x1080x24 "$here/../scripts/with-xvfb.sh" "$0" "$@"
fi

work=$(mktemp -d)
loads=()
show=
cleanup() {
  for p in "${loads[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "$show" ]; then kill -KILL "$show" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

read -ra sdl_cflags < <(pkg-config --cflags sdl2)
cc -O2 -shared -fPIC -o "$work/present_trace.so" "$here/present_trace.c" "${sdl_cflags[@]}" -ldl
set_of_cores="0-$((cores - 1))"
(cd "$(dirname "$tavir")" && TAVIR_TRACE_FILE="$work/trace" LD_PRELOAD="$work/present_trace.so" \
  TAVIR_PRESENT="${TAVIR_PRESENT:-surface}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  exec taskset -c "$set_of_cores" setpriv --bounding-set=-sys_nice "$tavir" --window --no-setup >/dev/null 2>&1) &
show=$!

# The trace's clock (CLOCK_MONOTONIC), in nanoseconds.
now() { python3 -c 'import time; print(time.monotonic_ns())'; }
sleep "$from"
quiet_from=$(now)
sleep "$seconds"
load_from=$(now)
for ((i = 0; i < cores; i++)); do
  taskset -c "$i" bash -c 'while :; do :; done' &
  loads+=($!)
done
sleep "$seconds"
load_to=$(now)
for p in "${loads[@]}"; do kill "$p"; done
loads=()

report() {
  awk -v from="$2" -v to="$3" -v label="$1" '
    $1 == "P" && $2 >= from && $2 < to {
      if (last) { gap = $2 - last; if (gap > max_gap) max_gap = gap }
      last = $2; presents++
    }
    $1 == "A" && $2 >= from && $2 < to {
      if (audio_last) {
        wait = $2 - audio_last; if (wait > max_wait) max_wait = wait
        period = $4 / 44100 * 1e9
        if (wait > 2 * period) late++
      }
      audio_last = $2; calls++; if ($3 > max_took) max_took = $3
    }
    END {
      s = (to - from) / 1e9
      printf "%s: %.1f presents a second, longest gap %.1f ms; audio: %d calls, %.1f ms of sound each, longest wait %.1f ms, longest call %.2f ms, %d late enough to run dry\n",
        label, presents / s, max_gap / 1e6, calls, period / 1e6, max_wait / 1e6, max_took / 1e6, late
    }' "$work/trace"
}
report "alone         " "$quiet_from" "$load_from"
report "$cores cores busy" "$load_from" "$load_to"
