#pragma once

#include <string>

#include "Image.h"

// Writes an 8-bit RGB or RGBA PNG; the bytes depend on the pixels only, so builds are repeatable.
void writePng(const std::string& path, const Image& image, bool withAlpha);
