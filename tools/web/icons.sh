#!/usr/bin/env bash
# Draws the web page's pictures with ImageMagick into web/page: the logo of the loading screen (the
# game's title as the intro shows it: DejaVu Sans Bold, white with a dark outline, and its
# tagline) and the installed app's icons (a blade and a bolt on the menus' navy).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=web/page
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

convert -size 900x260 xc:none -gravity north \
  -font "$font" -pointsize 96 -fill '#F4F7FC' -stroke '#0E1424' -strokewidth 8 \
  -annotate +0+30 'Bladebolt' -stroke none -annotate +0+30 'Bladebolt' \
  -font "$sans" -pointsize 30 -fill '#9AA6BF' -annotate +0+170 'A blade and a bolt against the clock' \
  -trim +repage -strip "$out/logo.png"

icon() {
  local size=$1 s
  s=$(awk "BEGIN{print $size/512}")
  convert -size "${size}x${size}" gradient:'#22304F-#141B2D' \
    -fill '#2F80FF' -stroke '#0E1424' -strokewidth "$(awk "BEGIN{print 10*$s}")" \
    -draw "polygon $(awk "BEGIN{printf \"%d,%d %d,%d %d,%d %d,%d\", 120*$s,400*$s, 330*$s,110*$s, 380*$s,150*$s, 170*$s,440*$s}")" \
    -fill '#FFB020' \
    -draw "polygon $(awk "BEGIN{printf \"%d,%d %d,%d %d,%d %d,%d %d,%d %d,%d\", 300*$s,60*$s, 210*$s,250*$s, 280*$s,250*$s, 230*$s,450*$s, 390*$s,210*$s, 310*$s,210*$s}")" \
    -strip "$out/icon-$size.png"
}
icon 192
icon 512
