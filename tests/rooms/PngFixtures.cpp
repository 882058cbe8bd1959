#include "PngFixtures.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <zlib.h>

namespace {
void put32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

void chunk(std::string& out, const char* type, const std::string& data)
{
    put32(out, std::uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    put32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}
}

std::string pngBytes(int width, int height, PngForm form, const std::function<Rgba(int x, int y)>& colourAt)
{
    const int colourType = form == PngForm::grey ? 0 : form == PngForm::palette ? 3 : form == PngForm::rgba ? 6 : 2;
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
            case PngForm::palette: {
                const auto found = palette.emplace(c, int(palette.size())).first;
                if (found->second > 255)
                    throw std::invalid_argument("more than 256 colours for a palette");
                rows.push_back(char(found->second));
                break;
            }
            case PngForm::rgb16:
                for (int channel = 0; channel < 3; ++channel) {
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
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             uLong(rows.size()));
    packed.resize(packedSize);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header += {char(bitDepth), char(colourType), 0, 0, 0};
    chunk(out, "IHDR", header);
    if (form == PngForm::palette) {
        std::string entries(palette.size() * 3, '\0');
        for (const auto& [colour, index] : palette)
            for (int channel = 0; channel < 3; ++channel)
                entries[size_t(index) * 3 + size_t(channel)] = char(colour[channel]);
        chunk(out, "PLTE", entries);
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
