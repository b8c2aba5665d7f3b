#!/usr/bin/env bash
# Runs a Windows program under Wine in a Wine prefix of its own, then ends that prefix's Wine server
# and removes the prefix. Standard input, output and error pass through; the exit status is the
# program's (124 when it ran out of time). The cross build uses this as its emulator, so CTest and
# the build run cross-built programs through it.
#
# Usage: scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
#        scripts/wine-run.sh --make-prefix DIR   set up a prefix in the new folder DIR, to be copied
#
# Environment:
#   TAVORIX4_WINE_TEMPLATE  a prefix made with --make-prefix: each run starts from a copy of it
#                           (tens of milliseconds) instead of setting up a new one (seconds).
#   TAVORIX4_WINE_SETTINGS  a registry file (REGEDIT4) imported into every prefix set up, after
#                           scripts/wine-prefix.reg.
#   TAVORIX4_WINE_TIMEOUT   seconds the program may run (default 300); then it and its Wine server
#                           are ended.
#   TAVORIX4_WINE_STARTED_FILE  a file that receives the moment the program is started, in
#                           nanoseconds since 1970, for measuring its start-up.
#   TAVORIX4_WINE_KEEP      a folder name: keep the run's prefix there (for looking at it later).
#   TAVORIX4_WINE_DEBUG     Wine's debug channels to write on standard error (WINEDEBUG; "+imm"
#                           shows the calls of the input method's API); none by default.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
timeout_seconds="${TAVORIX4_WINE_TIMEOUT:-300}"
# Setting up a prefix takes about 7 seconds here; a minute leaves room for a slow machine.
setup_seconds=60

# Quiet, and no installers or desktop entries: the mono and gecko prompts are skipped by disabling
# the libraries that would ask for them, and the menu builder would write into the user's home.
export WINEDEBUG="${TAVORIX4_WINE_DEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
unset WINESERVER WINELOADER

if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
  echo "wine-run.sh: Wine is not installed (scripts/deps.sh windows)" >&2
  exit 127
fi

# The Wine server of the prefix: started without persistence so that it leaves by itself once its
# last program has gone, even if this script is killed before it can end the server.
start_server() {
  wineserver -p0
}

# Whether a process of this prefix is still there: one that was being started while the server
# was ended starts a server of its own.
prefix_in_use() {
  env -u WINEPREFIX grep -qsxF "WINEPREFIX=$WINEPREFIX" --null-data /proc/[0-9]*/environ
}

# Ends every program of the prefix and its server; bounded, since a stuck server must not hang us.
stop_server() {
  local round
  for round in 1 2 3 4 5; do
    timeout 20 wineserver -k 2>/dev/null || true
    timeout 10 wineserver -w 2>/dev/null || true
    prefix_in_use || return 0
    sleep 0.2
  done
  echo "wine-run.sh: programs of $WINEPREFIX are still running" >&2
}

# wineboot sets up the prefix and the settings are imported; the server is ended right after, so
# that the prefix can be copied.
make_prefix() {
  WINEPREFIX="$1"
  export WINEPREFIX
  local settings=("$here/wine-prefix.reg")
  [ -n "${TAVORIX4_WINE_SETTINGS:-}" ] && settings+=("$TAVORIX4_WINE_SETTINGS")
  # The server works in the prefix's folder, so the folder must be there before it starts.
  mkdir -p "$WINEPREFIX"
  start_server
  if ! timeout "$setup_seconds" wine wineboot -i </dev/null >/dev/null 2>&1 ||
     ! timeout "$setup_seconds" wine regedit /S "${settings[@]}" </dev/null >/dev/null 2>&1; then
    stop_server
    echo "wine-run.sh: setting up the Wine prefix $1 failed" >&2
    return 1
  fi
  stop_server
  # The name of the server's socket folder belongs to one prefix; a copy makes its own.
  rm -f "$WINEPREFIX/wineserver"
  # Wine's own fonts (the caption buttons' symbols among them) are not found where the packages put
  # them; linked into the prefix's font folder, they are.
  local font
  for font in /usr/share/wine/fonts/*.ttf; do
    [ -e "$font" ] && ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
  return 0
}

if [ "${1:-}" = --make-prefix ]; then
  [ $# -eq 2 ] || { echo "usage: wine-run.sh --make-prefix DIR" >&2; exit 2; }
  mkdir "$2"
  export TMPDIR="$2.tmp"
  mkdir -p "$TMPDIR"
  trap 'rm -rf "$TMPDIR"' EXIT
  make_prefix "$(cd "$2" && pwd)"
  exit
fi
[ $# -ge 1 ] || { echo "usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }

# Everything of this run lives in one folder: the prefix and the server's socket folder.
run_root="$(mktemp -d "${TMPDIR:-/tmp}/tavorix4-wine.XXXXXX")"
export TMPDIR="$run_root/tmp"
mkdir "$TMPDIR"
export WINEPREFIX="$run_root/prefix"
cleanup() {
  stop_server
  if [ -n "${TAVORIX4_WINE_KEEP:-}" ]; then
    rm -rf "$TAVORIX4_WINE_KEEP"
    mv "$WINEPREFIX" "$TAVORIX4_WINE_KEEP"
  fi
  rm -rf "$run_root"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -n "${TAVORIX4_WINE_TEMPLATE:-}" ]; then
  # The system's files are shared as hard links, since Wine only reads them; the registry and the
  # settings files, which a run may rewrite in place, are copied, so no run changes the template.
  cp -al "$TAVORIX4_WINE_TEMPLATE" "$WINEPREFIX"
  cp -p --remove-destination "$TAVORIX4_WINE_TEMPLATE"/*.reg "$WINEPREFIX/"
  cp -p --remove-destination "$TAVORIX4_WINE_TEMPLATE"/drive_c/windows/*.ini \
    "$WINEPREFIX/drive_c/windows/"
else
  make_prefix "$WINEPREFIX" || exit 1
fi

start_server
if [ -n "${TAVORIX4_WINE_STARTED_FILE:-}" ]; then date +%s%N >"$TAVORIX4_WINE_STARTED_FILE"; fi
# Started in the background and waited for, so that a signal to this script ends the run at once
# (through the cleanup) instead of after the program; standard input is handed on explicitly, as a
# background command would otherwise read from /dev/null.
timeout --kill-after=5 "$timeout_seconds" wine "$@" <&0 &
status=0
wait $! || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "wine-run.sh: $1 did not end within $timeout_seconds seconds" >&2
  status=124
fi
exit "$status"
