#!/usr/bin/env bash
# Remakes the program icon "MainIcon" from its SVG sources in data/icons: PNG files at the sizes a
# desktop uses, and the multi-size .ico of the Windows program. The results are kept in the
# repository, so building needs none of these tools; run this after changing a source.
# Each size comes from the source drawn for it: the pixel-grid pictures for 16 (and 32, doubled),
# 22 and 24 px, the detailed picture from 48 px up.
# Usage: scripts/make-icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh icons
icons=data/icons

source_for() {
  case "$1" in
    16 | 32) echo "$icons/MainIcon-16.svg" ;;
    22) echo "$icons/MainIcon-22.svg" ;;
    24) echo "$icons/MainIcon-24.svg" ;;
    *) echo "$icons/MainIcon.svg" ;;
  esac
}

for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "$icons/MainIcon-$size.png" \
    "$(source_for "$size")"
done
# The large picture is kept as PNG inside the icon file, as Windows reads it from Vista on.
icotool --create --output "$icons/MainIcon.ico" \
  "$icons/MainIcon-16.png" "$icons/MainIcon-24.png" "$icons/MainIcon-32.png" \
  "$icons/MainIcon-48.png" --raw="$icons/MainIcon-256.png"
icotool --list "$icons/MainIcon.ico"
