# Sourced by build-web.sh and build-windows.sh: the build folder and the
# tavir-pack for this machine that packs the assets of a cross build.
# cross_build_dir DEFAULT [DIR]: sets root, dir (DIR, else $root/DEFAULT, made
# and absolute), native ($dir/host) and jobs (JOBS, else every core).
cross_build_dir() {
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  dir=${2:-$root/$1}
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  native=$dir/host
  jobs=${JOBS:-$(nproc)}
}

# Builds tavir-pack in $native, configured there the first time.
build_host_pack() {
  if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$native" --target tavir-pack -j "$jobs" >/dev/null
}
