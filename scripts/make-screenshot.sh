#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture of Tavorix4 as users see it: the program built
# by scripts/run.sh runs in a terminal of 80 × 24 (tmux, 24-bit colour), たろう and はなこ are typed,
# and once the result shows, the terminal's screen with its colours and the caret is drawn into
# the picture by scripts/render-terminal.py. Every wait is bounded; the tmux server is ours alone
# (a socket of its own) and is ended on every way out.
# Usage: scripts/make-screenshot.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output="${1:-docs/screenshot.png}"

scripts/deps.sh build screenshot
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVORIX4_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/tavorix4-screenshot-XXXXXX")"
socket="tavorix4-screenshot-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# No settings of the user's: the picture is the same on every machine.
tmux_ new-session -d -x 80 -y 24 -e TERM=xterm-256color -e COLORTERM=truecolor -e LANG=C.UTF-8 \
  -e XDG_CONFIG_HOME="$work" -e XDG_CONFIG_DIRS="$work" "$PWD/build/Tavorix4"

# Waits at most 10 s for `text` on the screen.
wait_for() {
  for _ in $(seq 100); do
    if tmux_ capture-pane -p -t 0 | grep -qF "$1"; then return 0; fi
    sleep 0.1
  done
  echo "make-screenshot.sh: '$1' did not show" >&2
  exit 1
}
wait_for '男性の名前を入力してください'
tmux_ send-keys -t 0 -l 'たろう'
tmux_ send-keys -t 0 Enter
wait_for '女性の名前を入力してください'
tmux_ send-keys -t 0 -l 'はなこ'
tmux_ send-keys -t 0 Enter
wait_for '何かキーを押してください'
sleep 0.3
tmux_ capture-pane -e -p -t 0 >"$work/screen"
cursor="$(tmux_ display -p -t 0 '#{cursor_x} #{cursor_y}')"
# shellcheck disable=SC2086
/usr/bin/python3 scripts/render-terminal.py "$work/screen" $cursor 80 24 "$output"
tmux_ send-keys -t 0 x
echo "Made $output"
