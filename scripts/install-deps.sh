#!/usr/bin/env bash
# Installs the Debian packages of one set, only those missing:
#   install-deps.sh build   what building and running the show needs (make build, make run)
#   install-deps.sh [all]   those and what the tests, the tools and the releases need
#                           (make test, make package, the Windows and browser builds)
# A first `make run` on a new machine so takes only the first set.
set -euo pipefail

build=(
  g++ cmake ninja-build pkg-config make
  # the show's platform layer (Xlib for the keys held when the window takes the focus;
  # XRender and shared-memory images for the X server scaling the picture),
  # the packer and the render tool's PNGs
  libsdl2-dev libopenmpt-dev libgtk-3-dev libx11-dev libxrender-dev libxext-dev libpng-dev
  # the X fonts SDL's message boxes are drawn with, without which no box opens
  xfonts-base
)
rest=(
  # the tests, the benchmarks, and the desktop probe's damage extension
  libgtest-dev libbenchmark-dev libxdamage-dev
  # scripts/with-xvfb.sh; the end-to-end runs find, key and photograph windows
  xvfb xdotool x11-utils imagemagick
  # a window manager for the runs that a frame around the window could upset
  openbox
  # player mode's media controls, on a session bus of the test's own
  dbus-daemon playerctl
  # tavir-render video and its test's ffprobe
  ffmpeg
  # make package: CPack finds the programs' library dependencies with file and dpkg-shlibdeps
  file dpkg-dev
  # the package's AppStream metainfo, checked as software centres read it
  appstream
  # the art checks and the art tools
  python3-pil fonts-dejavu-core
  # the shellcheck test of every shell script
  shellcheck
  # listening to the module by hand: levels, bands and spectrograms of tavir-compose's WAVs
  sox
)

case "${1:-all}" in
build) exec "$(dirname "$0")/install-missing.sh" "install-deps (build and run)" "${build[@]}" ;;
all) exec "$(dirname "$0")/install-missing.sh" "install-deps (build, run, test and release)" "${build[@]}" "${rest[@]}" ;;
*)
  echo "usage: install-deps.sh [build|all]" >&2
  exit 2
  ;;
esac
