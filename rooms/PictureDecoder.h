#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A picture that cannot be used; what() is the cause, without the file's name.
class RoomPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest picture decoded: 4096 x 4096 pixels (64 MiB as RGBA), no side over 8192.
// The size is read from the file's header before anything is decoded.
const size_t largestPicturePixels = size_t(4096) * 4096;
const int longestPictureSide = 8192;
// A picture file is read only up to this size.
const size_t largestPictureFileBytes = size_t(64) << 20;

// As the header says it, unclamped: a message names the size the file declares.
struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// 8-bit RGBA, rows top to bottom, as the file's values stand (no gamma or colour profile
// applied: the program takes them as sRGB).
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The size a PNG or JPEG file's header declares; throws RoomPictureError for anything else.
PictureSize pictureSizeOf(const std::string& bytes);

// Throws RoomPictureError for a size over the limits above.
void checkPictureSize(PictureSize size);

// A PNG (libpng) or JPEG (libjpeg-turbo) file's bytes as RGBA. Damaged data, a size over
// the limits (told by the header, before decoding) and a warning of the decoder's are a
// RoomPictureError; nothing in it asserts. Grey, grey with alpha, palette (with or
// without transparency), RGB, RGBA, 1 to 16 bits and interlaced PNGs; baseline and
// progressive JPEGs in grey, YCbCr, RGB, CMYK and YCCK.
DecodedPicture decodePicture(const std::string& bytes);
