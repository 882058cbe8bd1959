/*
 * Encodes an image as a PNG in memory, then writes it to disk in one go. The pixels become rows of
 * bytes, zlib packs them, and the result goes out as signature, header chunk, one data chunk and
 * end chunk, in the order the format requires. A zlib failure or a failed write throws.
 */
#include "Png.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

void appendBigEndian(std::vector<unsigned char>& out, std::uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

void appendChunk(std::vector<unsigned char>& file, const char* type, const std::vector<unsigned char>& data)
{
    appendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so those two are joined in a buffer of
    // their own.
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    appendBigEndian(file, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

unsigned char toByte(float x)
{
    // Clamping comes first, since a value above 1 would not fit a byte; adding 0.5 rounds to
    // nearest, so 0.5 gives 128.
    const float clamped = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    return static_cast<unsigned char>(clamped * 255.0f + 0.5f);
}

// Each row starts with filter type 0 (none); zlib's own compression does the rest.
std::vector<unsigned char> scanlines(const Image& image, bool withAlpha)
{
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(image.height) * (1 + image.width * (withAlpha ? 4 : 3)));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const Colour& c = image.pixels[static_cast<size_t>(y) * image.width + x];
            raw.push_back(toByte(c.r));
            raw.push_back(toByte(c.g));
            raw.push_back(toByte(c.b));
            if (withAlpha)
                raw.push_back(toByte(c.a));
        }
    }
    return raw;
}

}  // namespace

void writePng(const std::string& path, const Image& image, bool withAlpha)
{
    const std::vector<unsigned char> raw = scanlines(image, withAlpha);
    // compressBound gives the largest size the output can take; compress2 replaces it with the
    // size really used, and the buffer is cut to that below, or unused bytes would end up in the
    // chunk.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed for " + path);
    compressed.resize(compressedSize);

    std::vector<unsigned char> header;
    appendBigEndian(header, static_cast<std::uint32_t>(image.width));
    appendBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.push_back(8);                     // bits per channel
    header.push_back(withAlpha ? 6 : 2);     // RGBA or RGB
    header.push_back(0);                     // deflate
    header.push_back(0);                     // adaptive filtering
    header.push_back(0);                     // no interlace

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", compressed);
    appendChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // A failed open leaves the stream in a failed state, so this one test covers that as well as a
    // failed write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
