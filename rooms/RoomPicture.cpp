#include "rooms/RoomPicture.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgrePixelFormat.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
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
            return {bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5)};
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            break;
        at += 2 + size_t(length);
    }
    throw RoomPictureError("its JPEG data ends before its size is told (cut short?)");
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
        size = {int(std::min<std::uint32_t>(width, 1u << 30)), int(std::min<std::uint32_t>(height, 1u << 30))};
    } else if (isJpeg(bytes)) {
        size = jpegSize(bytes);
    } else {
        throw RoomPictureError("it is neither a PNG nor a JPEG picture");
    }
    if (size.width <= 0 || size.height <= 0)
        throw RoomPictureError("its header declares no pixels");
    return size;
}

std::string readRegularFile(const std::string& path, size_t cap)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error)
        throw RoomPictureError("it cannot be found");
    const std::string where = real.string();
    if (where.rfind("/proc/", 0) == 0 || where.rfind("/sys/", 0) == 0)
        throw RoomPictureError("it is a file of the kernel's (" + where + "), not a picture");
    // Opened without waiting on a FIFO's writer, then checked on what was opened.
    const int descriptor = ::open(where.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw RoomPictureError(std::string("it cannot be opened: ") + std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw RoomPictureError(S_ISDIR(status.st_mode) ? "it is a directory" : "it is not a regular file");
    }
    if (size_t(status.st_size) > cap) {
        ::close(descriptor);
        throw RoomPictureError("it is larger than " + std::to_string(cap >> 20) + " MiB");
    }
    std::string bytes;
    bytes.resize(size_t(status.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(descriptor, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(descriptor);
    bytes.resize(got);
    if (bytes.empty())
        throw RoomPictureError("it is empty");
    return bytes;
}

Ogre::Image readRoomPicture(const std::string& path)
{
    const std::string bytes = readRegularFile(path, largestPictureFileBytes);
    const PictureSize size = pictureSizeOf(bytes);
    if (size.width > longestPictureSide || size.height > longestPictureSide ||
        size_t(size.width) * size_t(size.height) > largestPicturePixels)
        throw RoomPictureError("it is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                               " pixels, over the 4096 x 4096 a picture may hold");
    if (size.width < shortestPictureSide || size.height < shortestPictureSide)
        throw RoomPictureError("it is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                               " pixels, under the 16 x 16 a room picture needs");
    Ogre::Image decoded;
    try {
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<char*>(bytes.data()), bytes.size(), false, true));
        decoded.load(stream, isPng(bytes) ? "png" : "jpg");
    } catch (const Ogre::Exception& error) {
        throw RoomPictureError("it cannot be decoded (" + error.getDescription() + ")");
    }
    if (int(decoded.getWidth()) != size.width || int(decoded.getHeight()) != size.height)
        throw RoomPictureError("it decodes to another size than its header declares");
    Ogre::Image rgba(Ogre::PF_BYTE_RGBA, decoded.getWidth(), decoded.getHeight());
    Ogre::PixelUtil::bulkPixelConversion(decoded.getPixelBox(), rgba.getPixelBox());
    return rgba;
}

Ogre::Image scaledPicture(const Ogre::Image& picture, int width, int height)
{
    Ogre::Image scaled(picture);
    if (int(scaled.getWidth()) != width || int(scaled.getHeight()) != height)
        scaled.resize(Ogre::uint16(width), Ogre::uint16(height), Ogre::Image::FILTER_BILINEAR);
    return scaled;
}
