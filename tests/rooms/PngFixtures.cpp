/*
 * Builds PNG and JPEG files in memory from a colour function, and spoils PNGs in chosen places. A
 * PNG is put together by hand: the pixel rows are packed with zlib, and put32 and chunk wrap each
 * piece in its length, type and CRC after the eight-byte signature. The functions that alter a PNG
 * walk that same layout to find their chunk, so chunk and chunkAt have to agree on it. A JPEG
 * comes from libjpeg, and one form has its segments reordered afterwards. The builders return the
 * bytes as strings and keep nothing between calls; writeFile puts them on disk.
 */
#include "PngFixtures.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>
#include <zlib.h>

namespace {
// Appends the value high byte first, the order PNG uses for its lengths, sizes and CRCs: 32
// becomes 00 00 00 20.
void put32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

void chunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the CRC below covers type and data but not the
    // length. Readers reject a chunk where either is taken over the wrong bytes.
    put32(out, std::uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    put32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}
}

std::string pngBytes(int width, int height, PngForm form, const std::function<Rgba(int x, int y)>& colourAt)
{
    const bool palettised = form == PngForm::palette || form == PngForm::paletteAlpha;
    // PNG's own numbers for the colour types: 0 grey, 2 RGB, 3 palette, 6 RGBA. Both palette forms
    // are type 3, since their alphas live in a chunk of their own.
    const int colourType = form == PngForm::grey ? 0 : palettised ? 3 : form == PngForm::rgba ? 6 : 2;
    const int bitDepth = form == PngForm::rgb16 ? 16 : 8;
    std::map<Rgba, int> palette;
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            switch (form) {
            case PngForm::grey:
                rows.push_back(char(c[0]));
                break;
            case PngForm::palette:
            case PngForm::paletteAlpha: {
                // The size is taken before the insertion, so a new colour gets the next free index
                // and a known one keeps its own: the third distinct colour gets 2. The key
                // includes alpha, so equal colours with different alphas take two entries.
                const auto found = palette.emplace(c, int(palette.size())).first;
                // Indices are one byte, so 255 is the last that fits and the 257th distinct colour
                // throws.
                if (found->second > 255)
                    throw std::invalid_argument("more than 256 colours for a palette");
                rows.push_back(char(found->second));
                break;
            }
            case PngForm::rgb16:
                for (int channel = 0; channel < 3; ++channel) {
                    // The high byte is the colour itself. For 200 (C8) the sample is C8 92, so a
                    // reader that took the low byte would show 146.
                    rows.push_back(char(c[channel]));
                    rows.push_back(char(c[channel] ^ 0x5A)); // low bytes that must not matter
                }
                break;
            default:
                for (int channel = 0; channel < (form == PngForm::rgba ? 4 : 3); ++channel)
                    rows.push_back(char(c[channel]));
            }
        }
    }
    // compressBound gives the largest size the packed rows can take; compress then sets packedSize
    // to the size really used, and the string is cut to it.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             uLong(rows.size()));
    packed.resize(packedSize);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    // After bit depth and colour type come the compression method, the filter method and no
    // interlacing, all 0.
    header += {char(bitDepth), char(colourType), 0, 0, 0};
    chunk(out, "IHDR", header);
    if (palettised) {
        std::string entries(palette.size() * 3, '\0');
        std::string alphas(palette.size(), '\0');
        // The map runs in order of colour, not of index, so each entry is placed by its index
        // rather than appended.
        for (const auto& [colour, index] : palette) {
            for (int channel = 0; channel < 3; ++channel)
                entries[size_t(index) * 3 + size_t(channel)] = char(colour[channel]);
            alphas[size_t(index)] = char(colour[3]);
        }
        // PNG wants PLTE before tRNS and both before IDAT, so these calls cannot change places.
        chunk(out, "PLTE", entries);
        if (form == PngForm::paletteAlpha)
            chunk(out, "tRNS", alphas);
    }
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

void writePng(const std::string& path, int width, int height, PngForm form,
              const std::function<Rgba(int x, int y)>& colourAt)
{
    writeFile(path, pngBytes(width, height, form, colourAt));
}

// Each row is a filter byte and one byte for every eight pixels begun. 0xAA is 10101010 in bits,
// so white and black columns alternate, one pixel wide.
std::string oneBitGreyPng(int width, int height, std::uint16_t transparentSample)
{
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < width; x += 8)
            rows.push_back(char(0xAA));
    }
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header += {char(1), char(0), 0, 0, 0};
    chunk(out, "IHDR", header);
    // For a grey PNG tRNS holds one sample in two bytes, high byte first, whatever the bit depth.
    // It can thus name a value such as 2 that one bit cannot hold.
    chunk(out, "tRNS", std::string{char(transparentSample >> 8), char(transparentSample & 0xFF)});
    chunk(out, "IDAT", zlibPacked(rows));
    chunk(out, "IEND", "");
    return out;
}

std::string zlibPacked(const std::string& raw)
{
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    packed.resize(packedSize);
    return packed;
}

namespace {
std::uint32_t get32(const std::string& bytes, size_t at)
{
    // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise
    // widen to a negative number and spoil the higher bytes.
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// Where the first chunk of `type` starts (its length field).
size_t chunkAt(const std::string& png, const char* type)
{
    // The walk starts past the signature and steps over length, type and CRC (12 bytes) plus the
    // data. IHDR has 13 bytes of data, so the second chunk is at 8 + 25 = 33.
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + get32(png, at))
        if (png.compare(at + 4, 4, type) == 0)
            return at;
    throw std::invalid_argument(std::string("no chunk ") + type);
}
}

// Cuts the PNG round the chunk and lets chunk write the new data, which gives it a fitting length
// and CRC. The bytes before and after are kept as they were.
std::string rewrittenChunk(const std::string& png, const char* type,
                           const std::function<std::string(const std::string& data)>& change)
{
    const size_t at = chunkAt(png, type);
    const size_t length = get32(png, at);
    std::string out = png.substr(0, at);
    chunk(out, type, change(png.substr(at + 8, length)));
    return out + png.substr(at + 12 + length);
}

std::string brokenCrc(const std::string& png, const char* type)
{
    const size_t at = chunkAt(png, type);
    std::string out = png;
    // The CRC follows the data, which starts 8 bytes into the chunk. An XOR with a value other
    // than 0 is sure to change its first byte.
    out[at + 8 + get32(png, at)] ^= 0x55;
    return out;
}

namespace {
// The same file with every DHT segment moved to just after SOI, before the frame header.
std::string huffmanTablesFirst(const std::string& jpeg)
{
    std::string tables, rest;
    size_t at = 2;
    // Walks the segments after SOI up to the start of scan (0xDA), since the coded data after it
    // has no segment lengths to step by.
    while (at + 4 <= jpeg.size() && std::uint8_t(jpeg[at + 1]) != 0xDA) {
        // A segment's length field counts itself but not the two marker bytes, hence the 2 added:
        // 00 43 means 67, so 69 bytes are moved.
        const size_t length = 2 + (size_t(std::uint8_t(jpeg[at + 2])) << 8 | std::uint8_t(jpeg[at + 3]));
        (std::uint8_t(jpeg[at + 1]) == 0xC4 ? tables : rest) += jpeg.substr(at, length);
        at += length;
    }
    if (tables.empty())
        throw std::invalid_argument("no Huffman tables before the scan");
    return jpeg.substr(0, 2) + tables + rest + jpeg.substr(at);
}
}

std::string jpegBytes(int width, int height, JpegForm form, const std::function<Rgba(int x, int y)>& colourAt)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = form == JpegForm::grey ? 1 : form == JpegForm::cmyk ? 4 : 3;
    info.in_color_space = form == JpegForm::grey ? JCS_GRAYSCALE : form == JpegForm::cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space and overwrite other settings, so this call
    // comes after the former and before quality, progression and scans.
    jpeg_set_defaults(&info);
    // libjpeg writes CMYK with Adobe's marker, inks inverted (255 is no ink), as Photoshop does.
    jpeg_set_quality(&info, 95, TRUE);
    if (form == JpegForm::progressive)
        jpeg_simple_progression(&info);
    // Optimizers write tables of the picture's own codes, of few lengths.
    info.optimize_coding = form == JpegForm::tablesFirst;
    std::vector<jpeg_scan_info> scans;
    if (form == JpegForm::manyScans) {
        // The first pass sends the DC coefficients without their lowest bit, and the second adds
        // that bit. With 63 AC coefficients for each of 3 components, also in two passes, this
        // makes 2 + 3 * 63 * 2 = 380 scans.
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 1});
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
        for (int component = 0; component < 3; ++component) {
            for (int k = 1; k < 64; ++k) {
                scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 1});
                scans.push_back({1, {component, 0, 0, 0}, k, k, 1, 0});
            }
        }
        // libjpeg keeps this pointer, so it is taken after the last push_back, and the vector has
        // to live until the compression is finished.
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(width) * size_t(info.input_components));
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            unsigned char* px = row.data() + size_t(x) * size_t(info.input_components);
            if (form == JpegForm::grey) {
                px[0] = c[0];
            } else if (form == JpegForm::cmyk) {
                // No black ink; each ink what its colour lacks, stored inverted.
                px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = 255;
            } else {
                px[0] = c[0], px[1] = c[1], px[2] = c[2];
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocated the buffer with malloc and leaves it to the caller, so the bytes are
    // copied out before it is freed.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    if (form == JpegForm::tablesFirst)
        bytes = huffmanTablesFirst(bytes);
    return bytes;
}
