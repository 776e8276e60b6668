#!/usr/bin/env bash
# Exports the first seconds of the show and checks the file with ffprobe:
# one H.264 video stream of the right size and length, one AAC audio stream.
set -euo pipefail
render=$1
module=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# 870 ticks at 30 fps is 180 frames, 6 s.
"$render" video --out "$dir/short.mp4" --fps 30 --scale 2 --to-tick 870 --module "$module" 2>"$dir/log" \
  || { cat "$dir/log"; exit 1; }

probe() { ffprobe -v error -select_streams "$1" -show_entries "$2" -of default=nw=1:nk=1 "$dir/short.mp4"; }
[ "$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$dir/short.mp4" | sort | tr '\n' ' ')" = "audio video " ] \
  || { echo "expected one audio and one video stream"; exit 1; }
[ "$(probe v:0 stream=codec_name)" = h264 ] || { echo "video is not H.264"; exit 1; }
[ "$(probe v:0 stream=width),$(probe v:0 stream=height)" = "640,400" ] || { echo "wrong size"; exit 1; }
[ "$(probe a:0 stream=codec_name)" = aac ] || { echo "audio is not AAC"; exit 1; }
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$dir/short.mp4")
[ "$frames" = 180 ] || { echo "expected 180 frames, got $frames"; exit 1; }
duration=$(probe a:0 stream=duration)
awk -v d="$duration" 'BEGIN { exit !(d > 5.8 && d < 6.2) }' || { echo "audio lasts $duration s"; exit 1; }

# Without ffmpeg on the PATH the tool says so and fails.
set +e
PATH=/nonexistent "$render" video --out "$dir/none.mp4" --module "$module" 2>"$dir/err"
code=$?
set -e
{ [ "$code" = 1 ] && grep -q "ffmpeg not found" "$dir/err"; } || { echo "missing ffmpeg not reported"; exit 1; }
echo "video export: ok"
