#!/usr/bin/env bash
# Installs the Debian packages that a set-up step needs, only those that are missing.
# Usage: scripts/deps.sh build|test|measure|profile|package|screenshot|desktop|desktop-test|icons|windows ...
#   build         the program, with its desktop window (desktop)
#   test          the tests, with those of the desktop window (desktop-test)
#   package       the Debian package: its dependencies computed from the binaries, its checks
#                 (lintian) and the reading of its manual pages
#   screenshot    the README's picture: the program in tmux, drawn with the grid's fixed font
#   desktop       the desktop-window backend: GTK 3 and the grid's fixed font
#   desktop-test  its real-window tests: a virtual X display, typing, clipboard, window properties,
#                 Japanese input methods (uim and Fcitx with Anthy) for GTK 3, a window manager,
#                 X11 for screen grabs, and the check of the desktop entry
#   icons         remaking the program icon's PNG and ICO files from their SVG source
#   windows       the Windows program cross-built with MinGW-w64 and run under Wine on Xvfb: the X
#                 libraries that Wine loads at run time, a Japanese fixed font, the tools that
#                 type, copy and take pictures, and the X11 and zlib headers of the tests that
#                 drive them
set -euo pipefail

desktop=(libgtk-3-dev fonts-ipafont-gothic)
desktop_test=(xvfb xauth x11-utils xdotool xclip libx11-dev zlib1g-dev uim uim-anthy uim-gtk3-immodule
  fcitx5 fcitx5-anthy fcitx5-frontend-gtk3 dbus-daemon openbox libnss-wrapper desktop-file-utils)
packages=()
for profile in "$@"; do
  case "$profile" in
    build) packages+=(cmake g++ make pkg-config locales python3 libncurses-dev "${desktop[@]}") ;;
    test)
      packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev tmux python3
        "${desktop_test[@]}")
      ;;
    measure) packages+=(libbenchmark-dev tmux libncurses-dev strace) ;;
    profile) packages+=(linux-perf) ;;
    package) packages+=(dpkg-dev file lintian man-db groff-base) ;;
    screenshot) packages+=(tmux fonts-ipafont-gothic python3 python3-pil) ;;
    desktop) packages+=("${desktop[@]}") ;;
    desktop-test) packages+=("${desktop_test[@]}") ;;
    icons) packages+=(librsvg2-bin icoutils) ;;
    windows)
      packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine libxrender1 libxrandr2
        libxi6 libxcursor1 libxinerama1 libxcomposite1 libxfixes3 fonts-ipafont-gothic xvfb xdotool
        xclip x11-apps netpbm locales libx11-dev zlib1g-dev)
      ;;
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
