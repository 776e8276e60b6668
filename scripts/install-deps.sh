#!/usr/bin/env bash
# Installs the Debian packages TAVIR builds, runs and tests with, only those missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  # the show's platform layer, the packer and the render tool's PNGs
  libsdl2-dev libopenmpt-dev libgtk-3-dev libpng-dev
  # the tests, the benchmarks, and the display test's own X connection
  libgtest-dev libbenchmark-dev libx11-dev libxdamage-dev
  # scripts/with-xvfb.sh; the end-to-end runs find, key and photograph windows
  xvfb xdotool x11-utils imagemagick
  # tavir-render video and its test's ffprobe
  ffmpeg
  # make package: CPack finds the programs' library dependencies with file and dpkg-shlibdeps
  file dpkg-dev
  python3-pil fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
