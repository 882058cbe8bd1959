#pragma once

#include <functional>
#include <vector>

#include "Colour.h"

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;  // row 0 is the top row, which texture coordinate v = 0 addresses
};

// A painter gives the colour at texture coordinates (u, v) in [0, 1).
using Painter = std::function<Colour(float u, float v)>;

// Evaluates painter on a 3x3 grid inside each pixel, so edges come out smooth.
Image paint(int width, int height, const Painter& painter);

// Averages factor x factor blocks: the 64 and 16 pixel textures are the 256 ones made small.
Image shrink(const Image& image, int factor);

// Places equally sized tiles row by row, columns across.
Image atlas(const std::vector<Image>& tiles, int columns);
