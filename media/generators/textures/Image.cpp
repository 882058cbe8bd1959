/*
 * Turns painters into pixel arrays and reworks those arrays: sampling a function, averaging down,
 * and laying tiles out on a sheet. All three store rows from the top, with pixel (x, y) at y *
 * width + x. The results are new images, and the inputs are left as they were.
 */
#include "Image.h"

Image paint(int width, int height, const Painter& painter)
{
    constexpr int samples = 3;
    Image image{width, height, std::vector<Colour>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at 1/6, 1/2 and 5/6 of the pixel, so u and v stay strictly
                    // between 0 and 1 and painters can truncate to a cell number without running
                    // past the last cell.
                    const float u = (x + (sx + 0.5f) / samples) / width;
                    const float v = (y + (sy + 0.5f) / samples) / height;
                    const Colour c = painter(u, v);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            }
            // scaled leaves alpha alone, so alpha is divided by 9 separately. An edge pixel with 3
            // of 9 samples opaque ends with alpha 1/3.
            image.pixels[static_cast<size_t>(y) * width + x] = scaled(withAlpha(sum, sum.a / (samples * samples)),
                                                                      1.0f / (samples * samples));
        }
    }
    return image;
}

Image shrink(const Image& image, int factor)
{
    // Whole-number division: if factor does not divide a side, the leftover columns on the right
    // or rows at the bottom are dropped. factor must not be zero.
    Image small{image.width / factor, image.height / factor, {}};
    small.pixels.resize(static_cast<size_t>(small.width) * small.height);
    const float weight = 1.0f / (factor * factor);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const Colour& c = image.pixels[static_cast<size_t>(y * factor + dy) * image.width + x * factor + dx];
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            }
            small.pixels[static_cast<size_t>(y) * small.width + x] = {sum.r * weight, sum.g * weight, sum.b * weight,
                                                                      sum.a * weight};
        }
    }
    return small;
}

Image atlas(const std::vector<Image>& tiles, int columns)
{
    // The first tile sets the cell size for all, so the list must not be empty and the others must
    // match it.
    const int tileWidth = tiles.front().width;
    const int tileHeight = tiles.front().height;
    // Rounds up, so 5 tiles in 4 columns take (5 + 3) / 4 = 2 rows. Cells without a tile stay all
    // zero, which is transparent.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    Image sheet{tileWidth * columns, tileHeight * rows, {}};
    sheet.pixels.resize(static_cast<size_t>(sheet.width) * sheet.height);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Tile 5 in 4 columns lands in column 1, row 1.
        const int left = static_cast<int>(i) % columns * tileWidth;
        const int top = static_cast<int>(i) / columns * tileHeight;
        for (int y = 0; y < tileHeight; ++y) {
            for (int x = 0; x < tileWidth; ++x) {
                sheet.pixels[static_cast<size_t>(top + y) * sheet.width + left + x] =
                    tiles[i].pixels[static_cast<size_t>(y) * tileWidth + x];
            }
        }
    }
    return sheet;
}
