#!/usr/bin/env bash
# Writes the picture fuzz target's seed corpus into DIRECTORY: one small room face (32 x 32,
# a gradient with a few flat patches) in every kind a user's files come in. PNG: grey,
# grey with alpha, 1-bit grey, palette, palette with transparency, RGB, RGBA, 16-bit RGB
# and RGBA, interlaced. JPEG: grey, baseline 4:2:0 and 4:4:4, progressive, CMYK (baseline and progressive), with restart markers.
# Usage: rooms/fuzz/make_seeds.sh DIRECTORY
set -euo pipefail
out="$1"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
face="$work/face.png"
convert -size 32x32 gradient:'#c04020-#2060e0' -fill '#30a030' -draw 'rectangle 4,4 12,12' \
  -fill '#f0f0f0' -draw 'circle 22,22 26,26' "PNG24:$face"
convert "$face" -alpha set -channel A -fx 'i/w' +channel "PNG32:$work/alpha.png"

convert "$face" -colorspace Gray -define png:color-type=0 -depth 8 "$out/grey.png"
convert "$face" -colorspace Gray -depth 16 "$out/grey16.png"
convert "$face" -colorspace Gray -threshold 50% -type Bilevel "$out/grey1.png"
convert "$work/alpha.png" -colorspace Gray "PNG:$out/grey-alpha.png"
convert "$face" -colors 16 "PNG8:$out/palette.png"
convert "$work/alpha.png" -channel A -threshold 50% +channel -colors 16 "PNG8:$out/palette-transparent.png"
cp "$face" "$out/rgb.png"
cp "$work/alpha.png" "$out/rgba.png"
convert "$face" -depth 16 "PNG48:$out/rgb16.png"
convert "$work/alpha.png" -depth 16 "PNG64:$out/rgba16.png"
convert "$face" -interlace PNG "PNG24:$out/interlaced.png"
convert "$work/alpha.png" -interlace PNG "PNG32:$out/interlaced-rgba.png"

convert "$face" -quality 85 -sampling-factor 2x2 "$out/baseline.jpg"
convert "$face" -quality 95 -sampling-factor 1x1 "$out/baseline444.jpg"
convert "$face" -colorspace Gray -quality 85 "$out/grey.jpg"
convert "$face" -quality 85 -interlace Plane "$out/progressive.jpg"
convert "$face" -colorspace CMYK -quality 85 "$out/cmyk.jpg"
convert "$face" -colorspace CMYK -quality 85 -interlace Plane "$out/cmyk-progressive.jpg"
convert "$face" -quality 85 -define jpeg:restart-interval=1 "$out/restarts.jpg"
ls "$out"
