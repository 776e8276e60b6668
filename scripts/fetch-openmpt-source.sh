#!/usr/bin/env bash
# Fetches Debian's libopenmpt source package into DIR and unpacks it there; prints the source folder.
# The cross builds (wasm, mingw) compile libopenmpt themselves from this.
# apt works from a private source list and private index folder under DIR, built from the
# machine's own Debian sources with "deb-src" in place of "deb", so no system setting changes.
# Usage: scripts/fetch-openmpt-source.sh DIR    (does nothing but print the folder when already fetched)
set -euo pipefail

dir=${1:?usage: fetch-openmpt-source.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

existing=$(find "$dir" -mindepth 2 -maxdepth 2 -name configure.ac -path '*libopenmpt*' -printf '%h\n' 2>/dev/null | head -n 1)
if [ -n "$existing" ]; then
  echo "$existing"
  exit 0
fi

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { echo "fetch-openmpt-source: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }

apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
list=$apt_dir/sources.list

# One deb-src line for every enabled entry of this release, its updates and its security suite,
# read from the one-line .list files and the deb822 .sources files alike.
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    # "deb [options] URI SUITE COMPONENTS": the options stay, so does the key they name.
    awk -v c="$codename" '$1 == "deb" { i = 2; opt = ""
                             if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) opt = opt $(i++) " "; opt = opt $(i++) " " }
                             if ($(i + 1) ~ ("^" c "(-updates|-security)?$")) { $1 = ""; line = ""
                               for (j = i; j <= NF; j++) line = line " " $j; print "deb-src " opt substr(line, 2) } }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '
      function flush(   n, m, i, j, s, u, opt) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
          opt = signed ~ /^\// ? "[signed-by=" signed "] " : ""
          n = split(suites, s, " "); m = split(uris, u, " ")
          for (i = 1; i <= n; i++) if (s[i] ~ ("^" c "(-updates|-security)?$"))
            for (j = 1; j <= m; j++) print "deb-src " opt u[j] " " s[i] " " comps
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]*#/ || /^[ \t]/ { next }
      { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ /, "")
        if (key == "types") types = $0; else if (key == "uris") uris = $0
        else if (key == "suites") suites = $0; else if (key == "components") comps = $0
        else if (key == "signed-by") signed = $0; else if (key == "enabled") enabled = tolower($0) }
      END { flush() }' "$f"
  done
} | sort -u > "$list"

[ -s "$list" ] || { echo "fetch-openmpt-source: no Debian '$codename' entry in the apt sources" >&2; exit 1; }

apt_opts=(-o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts=/dev/null
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives"
          -o APT::Sandbox::User="$(id -un)")
apt-get "${apt_opts[@]}" -qq update
(cd "$dir" && apt-get "${apt_opts[@]}" -qq source --download-only libopenmpt)

orig=$(find "$dir" -maxdepth 1 -name 'libopenmpt_*.orig.tar.*' | head -n 1)
[ -n "$orig" ] || { echo "fetch-openmpt-source: apt fetched no libopenmpt source" >&2; exit 1; }
tar -xf "$orig" -C "$dir"
src=$(find "$dir" -mindepth 2 -maxdepth 2 -name configure.ac -path '*libopenmpt*' -printf '%h\n' | head -n 1)
[ -n "$src" ] || { echo "fetch-openmpt-source: $orig holds no libopenmpt source tree" >&2; exit 1; }

# Debian's own patches, if the package carries any, go on top of the upstream tree.
debian=$(find "$dir" -maxdepth 1 -name 'libopenmpt_*.debian.tar.*' | head -n 1)
if [ -n "$debian" ]; then
  tar -xf "$debian" -C "$src"
  series=$src/debian/patches/series
  if [ -f "$series" ]; then
    grep -v '^[[:space:]]*\(#\|$\)' "$series" | while read -r p _; do
      patch -d "$src" -p1 -s <"$src/debian/patches/$p"
    done
  fi
fi
echo "$src"
