#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// PNG files for the room-set tests, written here in each of the forms a user's files come in
// (RGB, RGBA, grey, palette, 16 bits a channel), so the reader's handling of each is seen.
enum class PngForm { rgb, rgba, grey, palette, rgb16 };

using Rgba = std::array<std::uint8_t, 4>;

// colourAt(x, y) for every pixel; a palette file takes the distinct colours (at most 256).
std::string pngBytes(int width, int height, PngForm form, const std::function<Rgba(int x, int y)>& colourAt);
void writeFile(const std::string& path, const std::string& bytes);
void writePng(const std::string& path, int width, int height, PngForm form,
              const std::function<Rgba(int x, int y)>& colourAt);
