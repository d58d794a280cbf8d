#!/usr/bin/env bash
# The sixty levels' contact sheet for the docs: the mid-ride frame that each level's scripted ride
# keeps (Tests/Classes/GamePlayer/LevelRidesPlayerTests.cpp writes LevelRides-<scene>-mid-ride.png
# into its build folder's frames/), tiled ten levels a row, an area a row, each tile under its
# level's area, number and scene; the special levels' chain follows on a row of its own. Needs
# ImageMagick's montage and the DejaVu fonts (Debian's imagemagick and fonts-dejavu-core).
# Usage: Tools/make-contact-sheet.sh FRAMES_DIR OUT.png   (make contact-sheet runs the rides first
# and writes docs/pictures/levels.png).
set -eu
frames=$1; out=$2
command -v montage > /dev/null || { echo "make-contact-sheet: ImageMagick's montage is not installed" >&2; exit 1; }
tiles=()
add() { # scene label
  local file="$frames/LevelRides-$1-mid-ride.png"
  [ -f "$file" ] || { echo "make-contact-sheet: no mid-ride frame $file (run the level rides first)" >&2; exit 1; }
  tiles+=(-label "$2" "$file")
}
for area in 1 2 3 4 5 6; do
  add "Area$area" "$area-1  Area$area"
  for level in 2 3 4 5 6 7 8 9 10; do add "Area${area}_$level" "$area-$level  Area${area}_$level"; done
done
for special in special_level1 special_level2 special_level3 special_level4 special_finale; do add "$special" "$special"; done
mkdir -p "$(dirname "$out")"
# Each frame is an eighth-size screen (142 by 80): doubled with square pixels, so the pieces and
# colours stay crisp.
montage -font DejaVu-Sans -pointsize 13 -background '#1e1e24' -fill '#e8e8e8' -filter point \
  -tile 10x -geometry 284x160+6+4 "${tiles[@]}" -depth 8 "$out"
echo "the levels' contact sheet in $out"
