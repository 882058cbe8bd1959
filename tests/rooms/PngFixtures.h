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

// The zlib stream of `raw`, as a PNG's IDAT holds it.
std::string zlibPacked(const std::string& raw);
// `png` with the data of its first chunk of `type` changed, its length and CRC made right.
std::string rewrittenChunk(const std::string& png, const char* type,
                           const std::function<std::string(const std::string& data)>& change);
// `png` with the CRC of its first chunk of `type` wrong.
std::string brokenCrc(const std::string& png, const char* type);

// JPEG files in the forms a user's files come in, written with libjpeg.
enum class JpegForm { baseline, progressive, grey, cmyk };
std::string jpegBytes(int width, int height, JpegForm form, const std::function<Rgba(int x, int y)>& colourAt);
