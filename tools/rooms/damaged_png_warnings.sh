#!/usr/bin/env bash
# Counts, among damaged copies of valid PNGs, those on which libpng warns, and how the room
# picture decoder (rooms/PictureDecoder.cpp of the given source tree) answers them: read or
# refused. The copies are made with a fixed seed from the picture fuzz target's PNG seeds:
# flipped bits, changed bytes, repeated and cut slices, truncation, and chunks' values
# changed with their CRCs made right (so that the damage reaches libpng's checks).
# Usage: tools/rooms/damaged_png_warnings.sh SOURCE_TREE [COPIES]   (outside the suite)
set -euo pipefail
tree="$(cd "$1" && pwd)"
copies="${2:-3000}"
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/damaged-pngs.XXXXXX")"
trap 'rm -rf "$work"' EXIT

bash "$here/rooms/fuzz/make_seeds.sh" "$work/seeds" > /dev/null
python3 - "$work/seeds" "$work/damaged" "$copies" <<'PY'
import os, random, struct, sys, zlib
seeds, out, copies = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.makedirs(out)
pngs = [open(os.path.join(seeds, n), "rb").read() for n in sorted(os.listdir(seeds)) if n.endswith(".png")]
rng = random.Random(20270104)

def chunks(png):
    at, found = 8, []
    while at + 12 <= len(png):
        length = struct.unpack(">I", png[at:at + 4])[0]
        found.append((at, length))
        at += 12 + length
    return found

def rechunked(png):
    # One chunk's data changed, its CRC made right.
    at, length = rng.choice(chunks(png))
    kind, data = png[at + 4:at + 8], bytearray(png[at + 8:at + 8 + length])
    for _ in range(rng.randint(1, 3)):
        if data:
            data[rng.randrange(len(data))] = rng.randrange(256)
    body = kind + bytes(data)
    return png[:at] + struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body)) + png[at + 12 + length:]

def mutated(png):
    data = bytearray(png)
    how = rng.randrange(5)
    if how == 0:
        for _ in range(rng.randint(1, 8)):
            i = rng.randrange(len(data)); data[i] ^= 1 << rng.randrange(8)
    elif how == 1:
        for _ in range(rng.randint(1, 4)):
            data[rng.randrange(len(data))] = rng.randrange(256)
    elif how == 2:
        i = rng.randrange(len(data)); j = min(len(data), i + rng.randint(1, 64))
        data[i:i] = data[i:j] * rng.randint(1, 3)
    elif how == 3:
        i = rng.randrange(8, len(data)); del data[i:i + rng.randint(1, 64)]
    else:
        return rechunked(png) if rng.random() < 0.8 else bytes(data[:rng.randrange(8, len(data))])
    return bytes(data)

for n in range(copies):
    open(os.path.join(out, "%05d.png" % n), "wb").write(mutated(rng.choice(pngs)))
PY

# libpng's own warnings on each copy, read as the decoder reads it (benign errors off).
cat > "$work/warnings.c" <<'C'
#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
static int warned;
static void warn(png_structp p, png_const_charp m) { (void)p; warned = 1; printf("%s", m); }
static void fail(png_structp p, png_const_charp m) { (void)m; png_longjmp(p, 1); }
int main(int argc, char** argv)
{
    for (int a = 1; a < argc; ++a) {
        FILE* f = fopen(argv[a], "rb");
        png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, 0, fail, warn);
        png_infop i = png_create_info_struct(p);
        png_bytep* rows = 0;
        png_uint_32 h = 0;
        warned = 0;
        printf("%s\t", argv[a]);
        if (!setjmp(png_jmpbuf(p))) {
            png_init_io(p, f);
            png_set_benign_errors(p, 0);
            png_set_user_limits(p, 8192, 8192);
            png_read_info(p, i);
            png_set_expand(p);
            png_set_scale_16(p);
            png_set_gray_to_rgb(p);
            png_set_add_alpha(p, 0xff, PNG_FILLER_AFTER);
            png_set_interlace_handling(p);
            png_read_update_info(p, i);
            h = png_get_image_height(p, i);
            rows = calloc(h, sizeof *rows);
            for (png_uint_32 y = 0; y < h; ++y)
                rows[y] = malloc(png_get_rowbytes(p, i));
            png_read_image(p, rows);
            png_read_end(p, 0);
        }
        printf("\n");
        if (rows) {
            for (png_uint_32 y = 0; y < h; ++y)
                free(rows[y]);
            free(rows);
        }
        png_destroy_read_struct(&p, &i, 0);
        fclose(f);
    }
    return 0;
}
C
cc -O1 "$work/warnings.c" -lpng -o "$work/warnings"
# The decoder as the program builds it, one answer a file.
cat > "$work/decode.cpp" <<'CPP'
#include <fstream>
#include <iostream>
#include <iterator>
#include "rooms/PictureDecoder.h"
int main(int argc, char** argv)
{
    for (int a = 1; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            decodePicture(bytes);
            std::cout << argv[a] << "\tread\n";
        } catch (const RoomPictureError& error) {
            std::cout << argv[a] << "\trefused\t" << error.what() << "\n";
        }
    }
}
CPP
c++ -std=c++17 -O1 -I"$tree" "$work/decode.cpp" "$tree/rooms/PictureDecoder.cpp" -lpng -ljpeg -o "$work/decode"
(cd "$work/damaged" && "$work/warnings" *.png) > "$work/warned.txt"
(cd "$work/damaged" && "$work/decode" *.png) > "$work/answers.txt"
python3 - "$work/warned.txt" "$work/answers.txt" <<'PY'
import collections, sys
warned = {}
for line in open(sys.argv[1], errors="replace"):
    name, _, text = line.rstrip("\n").partition("\t")
    if text:
        warned[name] = text
answers = {}
for line in open(sys.argv[2], errors="replace"):
    name, answer = line.rstrip("\n").split("\t")[:2]
    answers[name] = answer
counts = collections.Counter(answers[n] for n in warned)
print(f"{len(answers)} damaged PNGs; {sum(a == 'read' for a in answers.values())} read, "
      f"{sum(a == 'refused' for a in answers.values())} refused")
print(f"{len(warned)} carry a libpng warning: {counts['read']} read, {counts['refused']} refused")
for text, n in collections.Counter(warned[n] for n in warned if answers[n] == "read").most_common(8):
    print(f"  read with a warning, {n}: {text}")
PY
