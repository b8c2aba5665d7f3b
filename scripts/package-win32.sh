#!/usr/bin/env bash
# Makes the Windows ZIP of Tavorix4 (Tavorix4.exe, Q7R2ERR4.DLL, Q7R2REF.HLP, tavorix4-register.exe
# and README.txt in one folder) with CPack from a cross build without tests in
# build-win32-package/ (or the folder given). Prints the ZIP's path on its last line.
# Usage: scripts/package-win32.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-win32-package}"
scripts/build-win32.sh "$build" -DTAVORIX4_TESTS=OFF >&2
(cd "$build" && cpack -G ZIP >/dev/null)
ls -t "$build"/Tavorix4-*-win64.zip | head -n 1
