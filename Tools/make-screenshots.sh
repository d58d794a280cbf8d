#!/usr/bin/env bash
# Pictures of the game for the README, made by the player's frame-capture switch on the real
# build, headless and on the virtual clock (so the same frames on any machine), with a home of
# their own so that no saved progress changes them: the title, the garage, the level list of
# area 1 and the riding view of Area1 shortly after the ride button went down.
# Usage: Tools/make-screenshots.sh BUILD_DIR OUT_DIR [DATA_DIR]   (make screenshots writes
# docs/pictures); DATA_DIR is a game build the builder of BUILD_DIR made already, which the player
# reads instead of a fresh one.
set -eu
build=$(cd "$1" && pwd); out=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/home"
if [ $# -ge 3 ]; then
  data=$(cd "$3" && pwd)
else
  data="$work/Data"
  "$build/vorna-content-builder" -output "$data" > "$work/builder.log" 2>&1 || { cat "$work/builder.log"; exit 1; }
fi
# Touch lines are in game points (the 1136 x 640 screen's pixels halved). Only the pictures'
# frames and the two before each are drawn: the others' pixels nobody sees.
play() {
  HOME="$work/home" "$build/vorna-player" -datafolder "$data" -headless -virtual-clock -screen 1136x640 \
    -frames "$1" -events "$work/events.txt" -screenshot-frames "$2" -screenshot-dir "$work/frames" \
    -draw-only-screenshots 2 > "$work/player.log" 2>&1 ||
    { cat "$work/player.log"; exit 1; }
}
# Area 1's tile, level 1's entry, then the ride button held.
printf '%s\n' "60 touch 0 began 114 139" "64 touch 0 ended 114 139" "300 touch 1 began 70 111" \
  "304 touch 1 ended 70 111" "450 touch 2 began 484 250" > "$work/events.txt"
play 551 40,200,550
cp "$work/frames/frame-00040.png" "$out/title.png"
cp "$work/frames/frame-00200.png" "$out/level-list.png"
cp "$work/frames/frame-00550.png" "$out/riding.png"
# The garage button.
printf '%s\n' "60 touch 0 began 183 288" "64 touch 0 ended 183 288" > "$work/events.txt"
rm -rf "$work/frames"; rm -rf "$work/home"; mkdir -p "$work/home"
play 201 200
cp "$work/frames/frame-00200.png" "$out/garage.png"
echo "title, garage, level list and riding view in $out"
