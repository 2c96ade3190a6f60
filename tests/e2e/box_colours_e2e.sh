#!/usr/bin/env bash
# The help box looks the same on a 24-bit and a 16-bit X screen. The script
# starts a display of each depth itself (scripts/with-display.sh --depth),
# screenshots the game's help box on each, and compares the two boxes pixel
# by pixel: every channel within one step of a 5-6-5 screen (8 of 255 for
# red and blue, 4 for green). The 24-bit box must be SDL's own dark grey.
#   box_colours_e2e.sh ZARVO WITH_DISPLAY SHOTS_DIR
#   box_colours_e2e.sh --shoot ZARVO OUT.png   (inside one display: one shot)
set -euo pipefail

# shellcheck source=x_windows.sh
source "$(dirname "$0")/x_windows.sh"

if [ "$1" = "--shoot" ]; then
  zarvo=$2
  out=$3
  need_display box_colours_e2e
  scratch_folder zarvo-box-colours
  fail() {
    echo "box_colours_e2e (depth $(xwininfo -root | awk '/Depth:/ { print $2 }')): $*" >&2
    exit 1
  }
  # The pointer away from the box: over OK it would colour the button's text.
  xdotool mousemove 0 0
  timeout -k 5 60 "$zarvo" >"$work/out" 2>"$work/err" &
  pid=$!
  box=$(wait_window Zarvo)
  wait_drawn "$box" "$out"
  geometry_of "$box" >"${out%.png}.geometry"
  xdotool windowactivate --sync "$box" key --clearmodifiers Escape
  wait_gone "$box"
  exit 0
fi

zarvo=$1
with_display=$2
shots=$3
mkdir -p "$shots"
fail() {
  echo "box_colours_e2e: $*" >&2
  exit 1
}

for depth in 24 16; do
  "$with_display" --depth "$depth" bash "$0" --shoot "$zarvo" "$shots/help-depth$depth.png" ||
    fail "no screenshot of the help box at depth $depth"
done

geometry=$(cat "$shots/help-depth24.geometry")
[ "$(cat "$shots/help-depth16.geometry")" = "$geometry" ] ||
  fail "the box is at $geometry at depth 24 but at $(cat "$shots/help-depth16.geometry") at depth 16"

# The depth-24 box: its background, the most common colour, SDL's dark grey.
background=$(convert "$shots/help-depth24.png" -crop "$geometry" +repage -depth 8 -format %c histogram:info:- |
  sort -rn | head -n 1 | grep -o '#[0-9A-F]\{6\}')
[ "$background" = "#383635" ] || fail "the depth-24 box's background is $background, not SDL's #383635"

# Largest difference of red, green and blue over the whole box.
largest=$(convert "$shots/help-depth24.png" "$shots/help-depth16.png" -crop "$geometry" +repage \
  -compose difference -composite -separate -format '%[fx:round(255*maxima)] ' info:)
read -r red green blue <<<"$largest"
echo "box $geometry; largest difference between the depths: red $red, green $green, blue $blue (of 255)"
[ "$red" -le 8 ] && [ "$green" -le 4 ] && [ "$blue" -le 8 ] ||
  fail "the depth-16 box differs from the depth-24 box by more than 5-6-5 quantisation"
