#!/bin/sh
# Makes Assets/Fonts/Sans14.fnt and its page from DejaVu Sans Bold, and puts the typeface's licence beside them.
# The face is bold because strokes of one pixel break up when a label lies between pixels, as a centred one may.
set -eu

tools=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046 # pkg-config prints several words.
g++ -std=c++20 -Wall -Wextra -o "$work/MakeFont" "$tools/MakeFont.cpp" $(pkg-config --cflags --libs freetype2) -lfreeimage

mkdir -p "$tools/../Assets/Fonts"
cd "$tools/../Assets/Fonts"
"$work/MakeFont" /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 14 Sans14
{
    echo 'Sans14 is rendered from DejaVu Sans Bold by tools/make-font.sh, and has the licence of that typeface.'
    sed -n '/^Files: \*$/,/^$/p' /usr/share/doc/fonts-dejavu-core/copyright |
        sed '/^Files:/s/.*//; /^License:/s/.*//; s/^Copyright: //; s/^ \.$//; s/^ //; s/ $//; $d'
} >LICENSE.txt
