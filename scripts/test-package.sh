#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh), checks it with lintian (no error may be
# reported), unpacks it into a temporary root and runs what it holds from there: the program from
# a pipe against the usual transcript, its --help and --version, tavorix4-register --check finding
# the error explanations and help through the package's system-wide settings (XDG_CONFIG_DIRS
# points into the unpacked root), the desktop entry and the icon, and the manual pages read
# without a warning.
# Usage: scripts/test-package.sh [build directory]
set -euo pipefail
cd "$(dirname "$0")/.."

deb="$(scripts/package.sh "$@" | tail -n 1)"
echo "== Checking $deb"
failures=0
checks=0
pass() { checks=$((checks + 1)); echo "ok   $1"; }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAIL $1"; [ $# -lt 2 ] || printf '%s\n' "$2" | sed 's/^/     /'; }

# lintian runs as root in CI; its tags of every level are shown, an error fails the check.
if report="$(lintian --fail-on error --display-level '>=info' "$deb" 2>&1 | grep -v 'running with root privileges')"; then
  pass "lintian reports no error${report:+ (only: $(printf '%s' "$report" | tr '\n' ';'))}"
else
  fail "lintian reports errors" "$report"
fi

root="$(mktemp -d "${TMPDIR:-/tmp}/tavorix4-package-XXXXXX")"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/unpacked"
dpkg-deb -e "$deb" "$root/control"
unpacked="$root/unpacked"

for file in usr/games/Tavorix4 usr/games/tavorix4-register usr/lib/games/tavorix4/Q7R2ERR4.DLL \
    usr/lib/games/tavorix4/tavorix4-window.so \
    usr/lib/games/tavorix4/Q7R2REF.HLP etc/xdg/tavorix4/settings usr/share/doc/tavorix4/copyright \
    usr/share/man/man6/Tavorix4.6.gz usr/share/man/ja/man6/Tavorix4.6.gz \
    usr/share/man/man6/tavorix4-register.6.gz usr/share/man/ja/man6/tavorix4-register.6.gz \
    usr/share/applications/tavorix4.desktop usr/share/icons/hicolor/16x16/apps/tavorix4.png \
    usr/share/icons/hicolor/48x48/apps/tavorix4.png usr/share/icons/hicolor/256x256/apps/tavorix4.png \
    usr/share/icons/hicolor/scalable/apps/tavorix4.svg; do
  if [ -f "$unpacked/$file" ]; then pass "holds /$file"; else fail "holds /$file"; fi
done
if grep -qx /etc/xdg/tavorix4/settings "$root/control/conffiles"; then
  pass "the system-wide settings are a configuration file of the package"
else
  fail "the system-wide settings are a configuration file of the package" "$(cat "$root/control/conffiles")"
fi
entry="$unpacked/usr/share/applications/tavorix4.desktop"
if grep -qx 'Exec=/usr/games/Tavorix4' "$entry" &&
    grep -qx 'Icon=tavorix4' "$entry" && grep -qx 'StartupWMClass=Q7R2CLASS' "$entry" &&
    grep -q '^Name\[ja\]=' "$entry" && grep -q '^Comment\[ja\]=' "$entry"; then
  pass "the desktop entry starts the packaged program in its window, with its icon"
else
  fail "the desktop entry starts the packaged program in its window, with its icon" "$(cat "$entry" 2>&1)"
fi
depends="$(dpkg-deb -f "$deb" Depends)"
if [[ "$depends" == *libc6* && "$depends" == *libstdc++6* && "$depends" == *libgtk-3-0* ]]; then
  pass "dependencies computed from the binaries: $depends"
else
  fail "dependencies computed from the binaries" "$depends"
fi
# The window's font, and the terminfo library that the terminal backend loads when it starts.
if [ "$(dpkg-deb -f "$deb" Recommends)" = "fonts-ipafont-gothic, libtinfo6" ]; then
  pass "the window's font and the terminfo library are recommended"
else
  fail "the window's font and the terminfo library are recommended" \
    "$(dpkg-deb -f "$deb" Recommends)"
fi

# The packaged value names the package's own directory. Unpacked elsewhere than /, the same value
# is given the root in front, so the program finds the unpacked files through it.
settings="$unpacked/etc/xdg/tavorix4/settings"
value="$(sed -n 's/^Qvesta *= *//p' "$settings")"
if [ "$value" = /usr/lib/games/tavorix4/ ]; then
  pass "the system-wide value names /usr/lib/games/tavorix4/"
else
  fail "the system-wide value names /usr/lib/games/tavorix4/" "$(cat "$settings")"
fi
sed -i "s|^Qvesta *= */|Qvesta=$unpacked/|" "$settings"

# A user with no settings of their own, no display, the settings of the unpacked root only.
mkdir -p "$root/home"
run() {
  env -i PATH=/usr/bin:/bin HOME="$root/home" LC_ALL=C.UTF-8 XDG_CONFIG_DIRS="$unpacked/etc/xdg" "$@"
}

expected="$(printf '%s\n' '' \
  '男性の名前を入力してください ： たろう' '' \
  '女性の名前を入力してください ： はなこ' '' \
  '     現在計算中.....' '' \
  '名前 ： たろうはなこ' \
  '        １５３１１５' '         ６８４２６' '          ４２６８' '           ６８４' '            ４２' '' \
  '      お二人の恋愛成功率は　４２％　です。' '' \
  '何かキーを押してください。'; echo x)"
expected="${expected%x}"
status=0
screen="$(printf 'たろう\nはなこ\nx' | run timeout 20 "$unpacked/usr/games/Tavorix4"; echo "x$?")" || true
status="${screen##*x}"
screen="${screen%x*}"
if [ "$status" = 0 ] && [ "$screen" = "$expected" ]; then
  pass "the unpacked program gives the screen of たろう and はなこ from a pipe"
else
  fail "the unpacked program gives the screen of たろう and はなこ from a pipe (status $status)" \
    "$(diff <(printf '%s' "$expected") <(printf '%s' "$screen") || true)"
fi

if [ "$(run "$unpacked/usr/games/Tavorix4" --version)" = "Tavorix4 $(dpkg-deb -f "$deb" Version)" ] &&
    run "$unpacked/usr/games/Tavorix4" --help </dev/null | grep -q '^Usage: Tavorix4'; then
  pass "--help and --version answer"
else
  fail "--help and --version answer"
fi

# The window module is found from where the program is: asked for a window on a display that is
# not there, the program gets as far as the display.
said="$(printf 'x\n\n' | run DISPLAY=:4711 TAVORIX4_BACKEND=window timeout 20 \
  "$unpacked/usr/games/Tavorix4" 2>&1 >/dev/null)" || true
if [ "${said%%$'\n'*}" = "Tavorix4: cannot open the display :4711; running without a window" ]; then
  pass "the unpacked program loads its window module"
else
  fail "the unpacked program loads its window module" "$said"
fi

check="$(run "$unpacked/usr/games/tavorix4-register" --check 2>&1)" && status=0 || status=$?
if [ "$status" = 0 ] &&
    grep -qF "$unpacked/etc/xdg/tavorix4/settings: Qvesta=$unpacked/usr/lib/games/tavorix4/  <- used" <<<"$check" &&
    grep -q 'loads and has \$QvGetErrMsg; explains error 7: ' <<<"$check" &&
    grep -q 'Q7R2REF.HLP: reads$' <<<"$check"; then
  pass "the error explanations and help are found through the system-wide value"
else
  fail "the error explanations and help are found through the system-wide value (status $status)" "$check"
fi

for page in "$unpacked"/usr/share/man/man6/*.gz "$unpacked"/usr/share/man/ja/man6/*.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  if [ -z "$warnings" ]; then pass "${page#"$unpacked"} reads without a warning"; else fail "${page#"$unpacked"} reads without a warning" "$warnings"; fi
done

echo "package: $((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
