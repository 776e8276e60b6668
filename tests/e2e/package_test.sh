#!/usr/bin/env bash
# The Debian package, unpacked into a temporary root as dpkg lays it out: the
# programs run from there, and the show plays the module from the packaged
# data directory, with none in its working directory or beside it.
# usage: package_test.sh BUILD_DIR INSTALL_PREFIX
set -uo pipefail

build=$1
prefix=$2
title="TAVIR - a quorlen and friends presentation"
# In a sanitizer build: SDL and D-Bus keep allocations until the process ends,
# as in show_e2e.sh; leaks of our own are the unit tests' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

command -v dpkg-deb >/dev/null || { echo "skipped: dpkg-deb is missing"; exit 77; }
case_label=package
# shellcheck source=SCRIPTDIR/show_process.sh
. "$(dirname "$0")/show_process.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.txt" 2>&1 ||
  { cat "$work/cpack.txt"; fail "cpack could not build the package"; }
deb=$(find "$work/out" -maxdepth 1 -name 'tavir_*.deb' 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack wrote no tavir_*.deb"
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack $deb"
root=$work/root$prefix

for file in games/tavir games/tavir-render share/games/tavir/ibo.mod share/applications/tavir.desktop \
  share/man/man6/tavir.6.gz share/man/man1/tavir-render.1.gz \
  share/doc/tavir/copyright share/doc/tavir/changelog.Debian.gz share/doc/tavir/README.md; do
  [ -f "$root/$file" ] || fail "the package has no $prefix/$file"
done
[ -e "$root/bin" ] && fail "the package has $prefix/bin, outside its section's /usr/games"
version=$(dpkg-deb -f "$deb" Version)
head -n 1 <(zcat "$root/share/doc/tavir/changelog.Debian.gz") | grep -qF "tavir ($version)" ||
  fail "changelog.Debian.gz does not begin with version $version"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$root/share/doc/tavir/copyright" ||
  fail "the copyright file is not in Debian's machine-readable format"
for size in 16 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/tavir.png
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
grep -qx "Exec=tavir" "$root/share/applications/tavir.desktop" || fail "the desktop entry does not start tavir"
grep -qx "Icon=tavir" "$root/share/applications/tavir.desktop" || fail "the desktop entry has not the icon"
zcat "$root/share/man/man6/tavir.6.gz" | grep -qF 'no\-sound' || fail "tavir.6 does not document --no-sound"
# What software centres read: valid, and launching the packaged desktop entry.
metainfo=$root/share/metainfo/tavir.metainfo.xml
[ -f "$metainfo" ] || fail "the package has no $prefix/share/metainfo/tavir.metainfo.xml"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt"; fail "appstreamcli does not pass the metainfo"; }
fi
grep -qF '<launchable type="desktop-id">tavir.desktop</launchable>' "$metainfo" || fail "the metainfo launches no tavir.desktop"
grep -qF '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no content rating"
grep -qF "<release version=\"$(dpkg-deb -f "$deb" Version | cut -d- -f1)\"" "$metainfo" ||
  fail "the metainfo's release is not the package's version"

# The Exec line of the desktop entry's action $1 ("window", "silent"), and its Name.
action() {
  awk -v group="[Desktop Action $1]" -v key="$2" '
    /^\[/ { inside = ($0 == group) }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }' "$root/share/applications/tavir.desktop"
}
grep -qx 'Actions=window;silent;' "$root/share/applications/tavir.desktop" || fail "the desktop entry lists no actions"
[ "$(action window Name)" = "Play in a window" ] || fail "no action \"Play in a window\""
[ "$(action silent Name)" = "Play without sound" ] || fail "no action \"Play without sound\""
for name in "Play in a window" "Play without sound"; do
  zcat "$root/share/man/man6/tavir.6.gz" | grep -qF "$name" || fail "tavir.6 does not name the action \"$name\""
done

mkdir "$work/empty"
cd "$work/empty" || fail "no working directory"
"$root/games/tavir" --version >"$work/version.txt" 2>&1 || fail "tavir --version exits $?: $(cat "$work/version.txt")"
grep -qE '^tavir [0-9]' "$work/version.txt" || fail "tavir --version says: $(cat "$work/version.txt")"
"$root/games/tavir-render" frame --tick 5000 --out "$work/frame.png" >"$work/render.txt" 2>&1 ||
  fail "tavir-render frame exits $?: $(cat "$work/render.txt")"
[ "$(identify -format '%wx%h' "$work/frame.png" 2>/dev/null)" = 320x200 ] || fail "tavir-render frame wrote no 320x200 picture"

if [ -z "${DISPLAY:-}" ]; then
  echo "ok (package; the show itself not run: no DISPLAY)"
  exit 0
fi
# plays LABEL COMMAND...: the show (its "tavir" the packaged one), run with the
# environment the caller exported, shows its window, a key ends it, exit 0.
plays() {
  local label=$1 rc window=
  shift
  local words=("$@")
  [ "${words[0]}" = tavir ] || fail "$label: starts ${words[0]}, not tavir"
  words[0]=$root/games/tavir
  "${words[@]}" >"$work/show.txt" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null | tail -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "$label: the show ended before its window appeared: $(cat "$work/show.txt")"
    sleep 0.1
  done
  [ -n "$window" ] || fail "$label: the show opened no window"
  sleep 0.5
  key_on "$window" space
  for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$label: the show did not end after a key"
  wait "$pid"
  rc=$?
  pid=
  [ "$rc" -eq 0 ] || fail "$label: the show exits $rc, not 0: $(cat "$work/show.txt")"
}

# From a directory without a module: silent but decoding the packaged one.
read -ra command <<<"$(action window Exec)"
SDL_AUDIODRIVER=dummy plays '"Play in a window"' "${command[@]}"
# On a machine whose sound cannot open, "Play without sound" still plays; the
# dialog's choice is preset from the environment, as a user would click OK.
read -ra command <<<"$(action silent Exec)"
SDL_AUDIODRIVER=no-such-driver TAVIR_SKIP_SETUP=1 TAVIR_WINDOWED=1 plays '"Play without sound"' "${command[@]}"
echo "ok (package)"
