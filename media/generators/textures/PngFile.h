#pragma once

#include <string>

#include "Image.h"

// Writes an 8-bit RGB or RGBA PNG through the engine's image codec (stb_image_write):
// the bytes depend on the pixels only, so builds are repeatable.
void writePng(const std::string& path, const Image& image, bool withAlpha);
