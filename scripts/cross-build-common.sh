# shellcheck shell=bash
# Sourced by build-web.sh and build-windows.sh: the cross build's folder, and the
# tavir-pack of the native build that packs its assets.

# cross_build_dir DEFAULT [DIR]: sets root, dir (DIR, else $root/DEFAULT, made and
# absolute), host (the native build: TAVIR_HOST_BUILD, else $root/build) and jobs
# (JOBS, else every core).
cross_build_dir() {
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  dir=${2:-$root/$1}
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  host=${TAVIR_HOST_BUILD:-$root/build}
  jobs=${JOBS:-$(nproc)}
}

# Builds tavir-pack in the native build, configured with the native preset if it is
# not configured yet; one that is keeps its settings (make test's warnings as errors),
# so nothing in it is built again.
build_host_pack() {
  if [ ! -f "$host/CMakeCache.txt" ]; then
    cmake --preset native -B "$host" -DTAVIR_WERROR="${WERROR:-OFF}" >/dev/null
  fi
  cmake --build "$host" --target tavir-pack -j "$jobs" >/dev/null
}
