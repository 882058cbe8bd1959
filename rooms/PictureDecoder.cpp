#include "rooms/PictureDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace {
// libjpeg-turbo keeps the coefficients of a progressive file whole: a 4096 x 4096 picture
// needs under 200 MiB of them.
const long largestDecoderMemory = 512L << 20;
// Each scan of a progressive file passes over all its coefficients: a file of a few
// kilobytes may hold thousands of scans and take minutes. Real files hold at most a few dozen.
const int mostJpegScans = 256;
// Ancillary PNG chunks kept in memory, at most: text and profiles are skipped anyway.
const png_alloc_size_t largestPngChunk = 8 << 20;

std::uint32_t bigEndian32(const std::string& bytes, size_t at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

int bigEndian16(const std::string& bytes, size_t at)
{
    return int(std::uint8_t(bytes[at])) << 8 | int(std::uint8_t(bytes[at + 1]));
}

bool isPng(const std::string& bytes)
{
    return bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0;
}

bool isJpeg(const std::string& bytes)
{
    return bytes.size() >= 3 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xD8 &&
           std::uint8_t(bytes[2]) == 0xFF;
}

// The frame header (SOF0 to SOF15 but DHT, JPG and DAC) says the size; markers before it
// are skipped by their lengths.
PictureSize jpegSize(const std::string& bytes)
{
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (std::uint8_t(bytes[at]) != 0xFF)
            throw RoomPictureError("its JPEG markers are broken");
        const std::uint8_t marker = std::uint8_t(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const int length = bigEndian16(bytes, at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > bytes.size())
                break;
            return {std::uint32_t(bigEndian16(bytes, at + 7)), std::uint32_t(bigEndian16(bytes, at + 5))};
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            break;
        at += 2 + size_t(length);
    }
    throw RoomPictureError("its JPEG data ends before its size is told (cut short?)");
}

// --- PNG ---

struct PngReading {
    const std::string* bytes;
    size_t at;
    char message[200];
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message)
{
    PngReading* reading = static_cast<PngReading*>(png_get_error_ptr(png));
    std::snprintf(reading->message, sizeof reading->message, "%s", message);
    png_longjmp(png, 1);
}

// A warning is a fault too: libpng warns of what it then reads its own way (a 1-bit grey
// file whose transparent sample is out of range becomes wholly transparent).
[[noreturn]] void onPngWarning(png_structp png, png_const_charp message)
{
    onPngError(png, message);
}

void readPngBytes(png_structp png, png_bytep into, png_size_t count)
{
    PngReading* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    if (count > reading->bytes->size() - reading->at)
        png_error(png, "the file ends before its picture does (cut short?)");
    std::memcpy(into, reading->bytes->data() + reading->at, count);
    reading->at += count;
}

struct PngStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngStructs() { png_destroy_read_struct(&png, &info, nullptr); }
};

DecodedPicture decodePng(const std::string& bytes)
{
    PngReading reading{&bytes, 0, {}};
    PngStructs s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, onPngError, onPngWarning);
    if (!s.png)
        throw RoomPictureError("its PNG decoder could not start");
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        throw RoomPictureError("its PNG decoder could not start");
    // Everything that gets past setjmp lives in `picture`, whose destructor runs as usual:
    // longjmp skips no destructor of an object made after it.
    DecodedPicture picture;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(s.png)))
        throw RoomPictureError(std::string("it cannot be decoded as PNG (") + reading.message + ")");
    png_set_read_fn(s.png, &reading, readPngBytes);
    png_set_user_limits(s.png, longestPictureSide, longestPictureSide);
    png_set_chunk_malloc_max(s.png, largestPngChunk);
    png_set_chunk_cache_max(s.png, 1000);
    // Data that inflate past the picture, and other "benign" faults, are faults here.
    png_set_benign_errors(s.png, 0);
    // Colour profiles, gamma and texts are not used: skipped unread, unchecked.
    png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    static const png_byte unused[] = {'i', 'C', 'C', 'P', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0,
                                      't', 'E', 'X', 't', 0, 's', 'P', 'L', 'T', 0, 'e', 'X', 'I', 'f', 0};
    png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof unused / 5));
    png_read_info(s.png, s.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    checkPictureSize({width, height});
    // A palette file's indices are read as they are and looked up here: libpng gives an
    // index past the palette's end black, without a word.
    const bool palette = colour == PNG_COLOR_TYPE_PALETTE;
    png_colorp entries = nullptr;
    int entryCount = 0;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (palette) {
        if (!png_get_PLTE(s.png, s.info, &entries, &entryCount))
            throw RoomPictureError("its PNG palette is missing");
        png_get_tRNS(s.png, s.info, &alphas, &alphaCount, nullptr);
        png_set_packing(s.png);
    } else {
        // To 8-bit RGBA: low bit depths expanded, transparency to alpha, 16 bits scaled
        // (rounded, not cut), grey to RGB, opaque alpha added where there is none.
        png_set_expand(s.png);
        png_set_scale_16(s.png);
        png_set_gray_to_rgb(s.png);
        png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    const size_t channels = palette ? 1 : 4;
    if (png_get_rowbytes(s.png, s.info) != size_t(width) * channels)
        throw RoomPictureError("its PNG colour form cannot be read as RGBA");
    picture.width = int(width);
    picture.height = int(height);
    picture.rgba.resize(size_t(width) * height * 4);
    // A palette file's indices fill the last quarter of the picture's own buffer, and are
    // looked up front to back: an index is read before its pixel's colour is written over it.
    std::uint8_t* const first = picture.rgba.data() + (palette ? size_t(width) * height * 3 : 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = first + size_t(y) * width * channels;
    png_read_image(s.png, rows.data());
    if (palette) {
        for (size_t p = 0; p < size_t(width) * height; ++p) {
            const int index = first[p];
            if (index >= entryCount)
                throw RoomPictureError("it cannot be decoded as PNG (a pixel names palette entry " +
                                       std::to_string(index) + ", its palette holds " + std::to_string(entryCount) + ")");
            std::uint8_t* px = picture.rgba.data() + p * 4;
            px[0] = entries[index].red;
            px[1] = entries[index].green;
            px[2] = entries[index].blue;
            px[3] = index < alphaCount ? alphas[index] : 0xFF;
        }
    }
    // The chunks after the pixels: a broken CRC or data past the picture is found here.
    png_read_end(s.png, nullptr);
    return picture;
}

// --- JPEG ---

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onJpegError(j_common_ptr info)
{
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning is corrupt data that the decoder would paper over with grey: a fault here.
void onJpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        onJpegError(info);
}

void onJpegProgress(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > mostJpegScans) {
        JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", mostJpegScans);
        std::longjmp(errors->jump, 1);
    }
}

struct JpegDecompress {
    jpeg_decompress_struct info;
    bool made = false;
    ~JpegDecompress()
    {
        if (made)
            jpeg_destroy_decompress(&info);
    }
};

DecodedPicture decodeJpeg(const std::string& bytes)
{
    JpegErrors errors{};
    JpegDecompress j{};
    jpeg_progress_mgr progress{};
    DecodedPicture picture;
    std::vector<std::uint8_t> cmykRow;
    j.info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegMessage;
    if (setjmp(errors.jump))
        throw RoomPictureError(std::string("it cannot be decoded as JPEG (") + errors.message + ")");
    jpeg_create_decompress(&j.info);
    j.made = true;
    j.info.mem->max_memory_to_use = largestDecoderMemory;
    progress.progress_monitor = onJpegProgress;
    j.info.progress = &progress;
    jpeg_mem_src(&j.info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&j.info, TRUE);
    checkPictureSize({j.info.image_width, j.info.image_height});
    const bool cmyk = j.info.jpeg_color_space == JCS_CMYK || j.info.jpeg_color_space == JCS_YCCK;
    // libjpeg-turbo writes RGBA itself from grey, YCbCr and RGB; CMYK comes as CMYK.
    j.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&j.info);
    if (j.info.output_components != 4)
        throw RoomPictureError("its JPEG colour form cannot be read as RGBA");
    picture.width = int(j.info.output_width);
    picture.height = int(j.info.output_height);
    picture.rgba.resize(size_t(picture.width) * size_t(picture.height) * 4);
    while (j.info.output_scanline < j.info.output_height) {
        JSAMPROW row = picture.rgba.data() + size_t(j.info.output_scanline) * size_t(picture.width) * 4;
        jpeg_read_scanlines(&j.info, &row, 1);
    }
    jpeg_finish_decompress(&j.info);
    if (cmyk) {
        // Adobe's files (the usual CMYK JPEG) store the inks inverted: 255 is no ink. Each
        // colour is what is left of white under its ink and the black, without a profile.
        const bool inverted = j.info.saw_Adobe_marker;
        for (size_t p = 0; p < picture.rgba.size(); p += 4) {
            std::uint8_t* px = picture.rgba.data() + p;
            const int k = inverted ? px[3] : 255 - px[3];
            for (int c = 0; c < 3; ++c) {
                const int left = inverted ? px[c] : 255 - px[c];
                px[c] = std::uint8_t((left * k + 127) / 255);
            }
            px[3] = 255;
        }
    }
    return picture;
}
}

PictureSize pictureSizeOf(const std::string& bytes)
{
    PictureSize size;
    if (isPng(bytes)) {
        if (bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0)
            throw RoomPictureError("its PNG header is cut short");
        const std::uint32_t width = bigEndian32(bytes, 16);
        const std::uint32_t height = bigEndian32(bytes, 20);
        size = {width, height};
    } else if (isJpeg(bytes)) {
        size = jpegSize(bytes);
    } else {
        throw RoomPictureError("it is neither a PNG nor a JPEG picture");
    }
    if (size.width == 0 || size.height == 0)
        throw RoomPictureError("its header declares no pixels");
    return size;
}

void checkPictureSize(PictureSize size)
{
    if (size.width == 0 || size.height == 0)
        throw RoomPictureError("its header declares no pixels");
    const std::string stated = "it is " + std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels, ";
    if (std::uint64_t(size.width) * size.height > largestPicturePixels)
        throw RoomPictureError(stated + "over the 4096 x 4096 a picture may hold");
    if (size.width > std::uint32_t(longestPictureSide) || size.height > std::uint32_t(longestPictureSide))
        throw RoomPictureError(stated + "a side longer than the 8192 a picture may have");
}

DecodedPicture decodePicture(const std::string& bytes)
{
    checkPictureSize(pictureSizeOf(bytes));
    return isPng(bytes) ? decodePng(bytes) : decodeJpeg(bytes);
}
