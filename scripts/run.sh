#!/usr/bin/env bash
# Builds Tavorix4 and runs it. Usage: scripts/run.sh [arguments for the program]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
echo "Building build/Tavorix4 ..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVORIX4_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
if [ -x build/install-user-files.sh ]; then build/install-user-files.sh; fi
exec build/Tavorix4 "$@"
