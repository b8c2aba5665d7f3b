#!/usr/bin/env bash
# Cross-builds the Windows program and its tests (scripts/build-win32.sh) and runs them under Wine:
# the unit tests through CTest, each test executable in a Wine prefix of its own copied from one
# template prefix that this run sets up in a temporary folder and removes at the end; then the
# whole-program tests (tests/win32, built natively), which run Tavorix4.exe under Wine on X
# displays of their own and compare its pipe run with the Linux program's (TAVORIX4_LINUX_PROGRAM,
# else the one built natively beside the build tools); last the ZIP that CPack makes of the build,
# unpacked: its files, its program from a pipe, and its registration step.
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

# Wine names the files of Windows paths in the locale's character set: without a UTF-8 locale a
# Japanese file name cannot be made at all.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then export LANG=C.UTF-8 LC_ALL=; fi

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
# Each whole-program test runs a Wine server, the program and a display of its own, and several
# type with no pause between keys: more of them at once than about half a large machine's cores
# starve those that type (one in several runs at 15 at once on 15 cores kept a key typed straight
# after Alt+Space from the menu), so at most 8 run at once.
program_jobs=$((jobs < 8 ? jobs : 8))
(cd "$build-tests" && ctest --output-on-failure -j"$program_jobs" --timeout 300)

echo "== Checking the ZIP ..."
(cd "$build" && cpack -G ZIP >/dev/null)
zip="$(ls -t "$build"/Tavorix4-*-win64.zip | head -n 1)"
# Unpacked into a folder whose name has a blank and Japanese in it, as a user's folder may.
python3 -m zipfile -e "$zip" "$work/My 占い"
unpacked="$work/My 占い/$(basename "$zip" .zip)"
for file in Tavorix4.exe Q7R2ERR4.DLL Q7R2REF.HLP tavorix4-register.exe README.txt; do
  [ -f "$unpacked/$file" ] || { echo "test-win32: $file is not in $zip" >&2; exit 1; }
done
printf 'たろう\nはなこ\nx' | scripts/wine-run.sh "$unpacked/Tavorix4.exe" >"$work/zip-run.out"
grep -q 'お二人の恋愛成功率は　４２％　です。' "$work/zip-run.out" ||
  { echo "test-win32: the unpacked program gave:" >&2; cat "$work/zip-run.out" >&2; exit 1; }
# Registering the unpacked folder (as a double-click does) makes both files found, in one prefix; a
# second double-click finds it set already.
(cd "$unpacked" && scripts_dir="$root/scripts" &&
  "$scripts_dir/wine-run.sh" cmd /c \
    "tavorix4-register.exe && tavorix4-register.exe && tavorix4-register.exe --check") \
  >"$work/zip-register.out" 2>&1 && grep -q '^tavorix4-register: already set: ' "$work/zip-register.out" ||
  { echo "test-win32: registering the unpacked folder failed:" >&2; cat "$work/zip-register.out" >&2; exit 1; }
# The folder given on the command line, Japanese included, is the one recorded.
(cd "$work" && "$root/scripts/wine-run.sh" "$unpacked/tavorix4-register.exe" \
    "My 占い\\$(basename "$zip" .zip)") >"$work/zip-named.out" 2>&1 &&
  grep -qF "My 占い\\$(basename "$zip" .zip)\\ (Qvesta in" "$work/zip-named.out" ||
  { echo "test-win32: registering a named folder failed:" >&2; cat "$work/zip-named.out" >&2; exit 1; }
# A value that the user set is kept: the registration says so and the registry still holds it.
key='HKCU\Software\Valdorn\Q-VESTA\V4.1\Env'
(cd "$unpacked" && "$root/scripts/wine-run.sh" cmd /c \
  "reg add $key /v Qvesta /d C:\\Elsewhere\\ /f >nul && (tavorix4-register.exe & reg query $key /v Qvesta)") \
  >"$work/zip-kept.out" 2>&1 || true
# The command it suggests is one that cmd takes: the folder in double quotes.
grep -q 'already set to C:\\Elsewhere\\' "$work/zip-kept.out" && grep -q 'Qvesta.*C:\\Elsewhere\\' "$work/zip-kept.out" &&
  grep -qF -- '--force "Z:' "$work/zip-kept.out" ||
  { echo "test-win32: the registration did not keep the user's value:" >&2; cat "$work/zip-kept.out" >&2; exit 1; }
echo "The ZIP $zip holds a working program and registers its folder, keeping a value the user set."
