#!/usr/bin/env bash
# Builds the Debian package in DIR (default build-deb) and checks it with lintian:
# any error or warning fails the build; info tags are printed.
# The programs are compiled with Debian's hardening flags from dpkg-buildflags.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-deb}
jobs=${JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"
"$root/scripts/install-missing.sh" "make package" lintian

# hardening=+all adds what Debian leaves optional, such as binding every symbol at start-up.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake --preset package -S "$root" -B "$dir" -DTAVIR_WERROR="${WERROR:-OFF}" \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DTAVIR_SITE_URL="${WEB_SITE_URL:-}" >/dev/null
cmake --build "$dir" -j "$jobs" --target tavir tavir-render module documents
rm -f "$dir"/tavir_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(cd "$dir" && ls tavir_*.deb)

lintian --info --display-info --fail-on error,warning "$dir/$deb"
echo "make package: $dir/$deb, lintian clean; install it with: sudo apt-get install ./${dir#"$root"/}/$deb"
