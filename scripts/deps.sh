#!/usr/bin/env bash
# Installs the Debian packages that a set-up step needs, only those that are missing.
# Usage: scripts/deps.sh build|test|measure|profile ...
set -euo pipefail

packages=()
for profile in "$@"; do
  case "$profile" in
    build) packages+=(cmake g++ make pkg-config locales) ;;
    test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev tmux python3) ;;
    measure) packages+=(libbenchmark-dev tmux libncurses-dev strace) ;;
    profile) packages+=(linux-perf) ;;
    *) echo "deps.sh: unknown profile '$profile'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
