#!/usr/bin/env bash
# Screenshot audit for people: plays the title, the opening, the menu's tabs, the level info,
# each level at several moments, the pause menu, the leave question, game over and the clear
# window headless (tools/audit/shots.tsv), and lays the pictures out on one contact sheet,
# docs/audit/contact-sheet.png, for a reviewer to look at.
#   scripts/audit.sh [GOLDLEAF]   (default: build/release/app/goldleaf, built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/goldleaf}
if [ ! -x "$game" ]; then
  ./scripts/setup.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOLDLEAF_TESTS=OFF -DGOLDLEAF_BENCH=OFF
  cmake --build build/release -j "$(nproc)"
fi
if ! command -v montage >/dev/null; then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends imagemagick
fi
out=build/audit
rm -rf "$out" && mkdir -p "$out"
tiles=()
while IFS=$'\t' read -r name scene input at caption; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  args=(--headless --scene "$scene" --data-dir "$out/data-$name" --screenshot "$PWD/$out/$name.png" --at "$at")
  [ "$input" != "-" ] && args+=(--input "$input")
  # A click that cannot reach its button fails the shot: the audit sees what a player sees.
  if ! "$game" "${args[@]}" >"$out/$name.log" 2>&1; then
    echo "audit: $name failed (see $out/$name.log)" >&2
    exit 1
  fi
  tiles+=(-label "$caption" "$out/$name.png")
  echo "audit: $name"
done < tools/audit/shots.tsv
mkdir -p docs/audit
montage "${tiles[@]}" -tile 5x -geometry 384x216+6+6 -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
  -pointsize 16 -background '#2b2233' -fill white -colors 256 PNG8:docs/audit/contact-sheet.png
echo "audit: docs/audit/contact-sheet.png, $(( ${#tiles[@]} / 3 )) pictures"
