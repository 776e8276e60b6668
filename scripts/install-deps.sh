#!/usr/bin/env bash
# Installs the Debian packages TAVIR builds, runs and tests with, only those missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  # the show's platform layer, the packer and the render tool's PNGs
  libsdl2-dev libopenmpt-dev libgtk-3-dev libpng-dev
  # the tests, the benchmarks, and the display test's own X connection
  libgtest-dev libbenchmark-dev libx11-dev libxdamage-dev
  # the X server scaling the picture: XRender and shared-memory images
  libxrender-dev libxext-dev
  # scripts/with-xvfb.sh; the end-to-end runs find, key and photograph windows;
  # the X fonts SDL's message boxes are drawn with, without which no box opens
  xvfb xdotool x11-utils imagemagick xfonts-base
  # tavir-render video and its test's ffprobe
  ffmpeg
  # make package: CPack finds the programs' library dependencies with file and dpkg-shlibdeps
  file dpkg-dev
  python3-pil fonts-dejavu-core
  # the shellcheck test of every shell script
  shellcheck
  # listening to the module by hand: levels, bands and spectrograms of tavir-compose's WAVs
  sox
)

exec "$(dirname "$0")/install-missing.sh" install-deps "${packages[@]}"
