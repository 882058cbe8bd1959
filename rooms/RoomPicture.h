#pragma once

#include <OgreImage.h>
#include <cstddef>
#include <stdexcept>
#include <string>

// A room picture that cannot be used; what() is the cause, without the file's name.
class RoomPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest picture decoded: 4096 x 4096 pixels (64 MiB as RGBA), no side over 8192.
// The size is read from the file's header before anything is decoded.
const size_t largestPicturePixels = size_t(4096) * 4096;
const int longestPictureSide = 8192;
// A room picture's mip levels go down to 16 pixels: no side may be smaller.
const int shortestPictureSide = 16;
// A picture file is read only up to this size.
const size_t largestPictureFileBytes = size_t(64) << 20;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size a PNG or JPEG file's header declares; throws RoomPictureError for anything else.
PictureSize pictureSizeOf(const std::string& bytes);

// A regular file's bytes, up to `cap` bytes. Throws RoomPictureError for a missing file, a
// directory, a FIFO, device or socket, a file of the kernel's (/proc, /sys) and a larger file.
std::string readRegularFile(const std::string& path, size_t cap);

// A PNG or JPEG room picture through the engine's codecs, as 8-bit RGBA (grey, grey with
// alpha, palette and 16-bit files included). The engine's codecs must be loaded.
Ogre::Image readRoomPicture(const std::string& path);

// The picture at another size (bilinear), still RGBA.
Ogre::Image scaledPicture(const Ogre::Image& picture, int width, int height);
