#!/usr/bin/env bash
# Cross-builds the Windows program and its tests (scripts/build-win32.sh) and runs them under Wine:
# the unit tests through CTest, each test executable in a Wine prefix of its own copied from one
# template prefix that this run sets up in a temporary folder and removes at the end; then the
# whole-program tests (tests/win32, built natively), which run Tavorix4.exe under Wine on X
# displays of their own and compare its pipe run with the Linux program's (TAVORIX4_LINUX_PROGRAM,
# else the one built natively beside the build tools).
# Usage: scripts/test-win32.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${1:-build-win32}"
jobs="${TAVORIX4_JOBS:-$(nproc)}"

scripts/deps.sh build test windows
scripts/build-win32.sh "$build"
if [ -z "${TAVORIX4_LINUX_PROGRAM:-}" ]; then
  echo "== Building the Linux program to compare with in $build-host ..."
  cmake --build "$build-host" -j"$jobs" --target Tavorix4 >/dev/null
  TAVORIX4_LINUX_PROGRAM="$root/$build-host/Tavorix4"
fi
export TAVORIX4_LINUX_PROGRAM

work="$(mktemp -d "${TMPDIR:-/tmp}/tavorix4-win32-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo "== Setting up the Wine prefix that every test run copies ..."
scripts/wine-run.sh --make-prefix "$work/prefix"
export TAVORIX4_WINE_TEMPLATE="$work/prefix"
# The copies of the prefix go into the same folder, so they are removed with it.
export TMPDIR="$work"

echo "== Running the Windows unit tests under Wine ..."
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600)

echo "== Building and running the whole-program tests of the Windows program ..."
cmake -S tests/win32 -B "$build-tests" -DTAVORIX4_WIN32_BUILD="$root/$build" >/dev/null
cmake --build "$build-tests" -j"$jobs" >/dev/null
(cd "$build-tests" && ctest --output-on-failure -j"$jobs" --timeout 300)
