#!/usr/bin/env bash
# Runs a command with a fresh wine prefix, on a private Xvfb server, and
# removes both afterwards. Inside, `wine PROGRAM.exe` runs a Windows program.
#
# The prefix lives in a throwaway HOME, so nothing of the user's own wine setup
# is read or changed. Wine's messages are off, a crash exits non-zero at once
# instead of waiting in wine's debugger, and sound goes to ALSA's null device,
# so programs find a working sound device on a machine without a sound card.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --inside ]; then
  command -v wine >/dev/null || {
    echo "with-wine: wine is missing (scripts/install-windows-deps.sh installs it)" >&2
    exit 1
  }
  # Debian's wine has no preloader, the part of wine that reserves the addresses every
  # Windows program needs before Linux places anything. Its loader sits at 0x7d000000, and
  # the kernel starts its heap anywhere in the gigabyte above: once in a few thousand starts
  # the heap covered 0x7ffe0000, where the shared user data must go, and the program ended
  # at once with exit code 1, silent under WINEDEBUG=-all ("failed to map the shared user
  # data: c0000018"). Without randomisation the heap always starts right after the loader,
  # 48 MB below. Every process of the run inherits the fixed layout.
  exec "$here/with-xvfb.sh" setarch "$(uname -m)" --addr-no-randomize "$0" --inside "$@"
fi
shift

home=$(mktemp -d "${TMPDIR:-/tmp}/tavir-wine.XXXXXX")
export HOME=$home WINEPREFIX=$home/prefix WINEARCH=win64 WINEDEBUG=-all
# Wine would offer to download its .NET and HTML engines; nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset XDG_RUNTIME_DIR
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

cat >"$home/.asoundrc" <<'EOF'
pcm.!default { type null }
EOF

# One server for the whole run, so each program starts quickly.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
wine_reg() { wine reg add "$@" /f >/dev/null 2>&1; }
wine_reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
# ALSA only: the sound-server driver would look for a server that is not there.
wine_reg 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d alsa
# No window manager runs on the private server: wine draws the window frames
# itself, and does not wait two seconds for one to withdraw each closed window.
wine_reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
# Wine gives each sound device an id the first time a program lists them, and
# keeps it in the prefix's registry. Programs that start together in a fresh
# prefix each make their own; the last write wins, and the others then open a
# device the registry no longer knows (DirectSound: 0x88890004, the device
# invalidated). So the devices are listed once here, before anything runs in
# parallel: wine's dxdiag report lists them through DirectSound.
wine dxdiag /t "$home/dxdiag.txt" >/dev/null 2>&1 || true
wine reg query 'HKCU\Software\Wine\Drivers\winealsa.drv\devices' >/dev/null 2>&1 || {
  echo "with-wine: wine gave the sound devices no ids; programs started together would lose their devices" >&2
  exit 1
}
"$@"
