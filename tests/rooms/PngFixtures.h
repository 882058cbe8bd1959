#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// PNG files for the room-set tests, written here in each of the forms a user's files come in
// (RGB, RGBA, grey, palette, 16 bits a channel), so the reader's handling of each is seen.
enum class PngForm { rgb, rgba, grey, palette, paletteAlpha, rgb16 };

using Rgba = std::array<std::uint8_t, 4>;

// colourAt(x, y) for every pixel; a palette file takes the distinct colours (at most 256),
// with their alphas in a tRNS chunk for paletteAlpha.
std::string pngBytes(int width, int height, PngForm form, const std::function<Rgba(int x, int y)>& colourAt);
void writeFile(const std::string& path, const std::string& bytes);
void writePng(const std::string& path, int width, int height, PngForm form,
              const std::function<Rgba(int x, int y)>& colourAt);

// A 1-bit grey PNG, black and white stripes, whose tRNS chunk names `transparentSample`.
std::string oneBitGreyPng(int width, int height, std::uint16_t transparentSample);

// The zlib stream of `raw`, as a PNG's IDAT holds it.
std::string zlibPacked(const std::string& raw);
// `png` with the data of its first chunk of `type` changed, its length and CRC made right.
std::string rewrittenChunk(const std::string& png, const char* type,
                           const std::function<std::string(const std::string& data)>& change);
// `png` with the CRC of its first chunk of `type` wrong.
std::string brokenCrc(const std::string& png, const char* type);

// JPEG files in the forms a user's files come in, written with libjpeg.
// tablesFirst: baseline with its Huffman tables before its frame header, as optimizers
// write them; manyScans: progressive in 380 scans (every coefficient of each component
// alone, each in two passes of successive approximation).
enum class JpegForm { baseline, progressive, grey, cmyk, tablesFirst, manyScans };
std::string jpegBytes(int width, int height, JpegForm form, const std::function<Rgba(int x, int y)>& colourAt);
