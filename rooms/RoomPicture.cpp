/*
 * Decodes picture files in child processes and brings the pixels back through a pipe. The child
 * writes one answer per path, a picture or a refusal, and the parent reads them in the same order
 * straight into PictureRead entries. When a child stops, the picture it was on is refused and a
 * new child continues after it. The remaining functions hand a result on, by taking or copying its
 * pixels, decode in the calling process, or rescale.
 */
#include "rooms/RoomPicture.h"

#include <OgrePixelFormat.h>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "files/LimitedChild.h"
#include "files/UntrustedFile.h"

namespace {
// The first byte of each answer, telling which layout follows.
enum class Reply : std::uint8_t { picture, refused };

DecodedPicture decodeFile(const std::string& path)
{
    std::string bytes;
    // File errors become RoomPictureError, so that writeAnswer needs a single handler for a
    // refused file.
    try {
        bytes = readUntrustedFile(path, largestPictureFileBytes, "picture");
    } catch (const UntrustedFileError& error) {
        throw RoomPictureError(error.what());
    }
    return decodePicture(bytes);
}

// --- the child ---

bool writeAnswer(int fd, const std::string& path)
{
    try {
        const DecodedPicture picture = decodeFile(path);
        const Reply reply = Reply::picture;
        // The pixels are sent without a length: the parent works it out as width x height x 4.
        // readAnswer must read these fields in the same order and types.
        const std::int32_t size[2] = {picture.width, picture.height};
        return writeAll(fd, &reply, 1) && writeAll(fd, size, sizeof size) &&
               writeAll(fd, picture.rgba.data(), picture.rgba.size());
    } catch (const RoomPictureError& error) {
        const Reply reply = Reply::refused;
        const std::string cause = error.what();
        const std::uint32_t length = std::uint32_t(cause.size());
        return writeAll(fd, &reply, 1) && writeAll(fd, &length, sizeof length) && writeAll(fd, cause.data(), cause.size());
    }
}

int decodeInChild(int fd, const std::vector<std::string>& paths, size_t from, size_t to)
{
    // A failed write ends the child at once, since any later answer would be out of step with what
    // the parent expects.
    for (size_t i = from; i < to; ++i)
        if (!writeAnswer(fd, paths[i]))
            return 1;
    return 0;
}

// --- the parent ---

void readAnswer(LimitedChild& child, PictureRead& read)
{
    Reply reply{};
    child.read(&reply, 1);
    if (reply == Reply::refused) {
        std::uint32_t length = 0;
        child.read(&length, sizeof length);
        // Checked before the resize, so a garbled length cannot make the parent allocate up to 4
        // GB.
        if (length > 4096)
            throw ChildStopped("the picture decoder sent a refusal of " + std::to_string(length) + " bytes");
        read.refusal.resize(length);
        child.read(read.refusal.data(), length);
        return;
    }
    std::int32_t size[2] = {0, 0};
    child.read(size, sizeof size);
    // The child may have been damaged by the file it decoded, so its size is checked again before
    // it decides an allocation. Both sides are known to be positive by the time they are cast to
    // size_t.
    if (size[0] <= 0 || size[1] <= 0 || size[0] > longestPictureSide || size[1] > longestPictureSide ||
        size_t(size[0]) * size_t(size[1]) > largestPicturePixels)
        throw ChildStopped("the picture decoder sent a size of " + std::to_string(size[0]) + " x " +
                           std::to_string(size[1]));
    // Read straight into its place: a copy of a set's pictures doubles what they take.
    const size_t bytes = size_t(size[0]) * size_t(size[1]) * 4;
    // Allocated the way EnginePixelsFree releases it, which also lets an engine image take it over
    // later.
    read.pixels.reset(OGRE_ALLOC_T(Ogre::uchar, bytes, Ogre::MEMCATEGORY_GENERAL));
    read.image.emplace();
    // The last argument leaves ownership with read.pixels. The image only wraps the buffer, so it
    // can be set up before the bytes arrive.
    read.image->loadDynamicImage(read.pixels.get(), Ogre::uint32(size[0]), Ogre::uint32(size[1]), 1,
                                 Ogre::PF_BYTE_RGBA, false);
    child.read(read.pixels.get(), bytes);
}

// Reads the answers for paths [from, to) from a new child; returns the index after the
// last answered, which is `to` unless the child stopped.
size_t readFromChild(const std::vector<std::string>& paths, size_t from, size_t to, const PictureLimits& limits,
                     std::vector<PictureRead>& reads)
{
    ChildOptions options;
    options.limits = {limits.seconds, limits.megabytes};
    options.words = {"its decoding", "its decoding", "the picture decoder"};
    size_t i = from;
    try {
        LimitedChild child(options, [&](int fd) { return decodeInChild(fd, paths, from, to); });
        for (; i < to; ++i) {
            // The time limit is for one picture, not for the whole batch.
            child.restartClock();
            readAnswer(child, reads[i]);
        }
        child.finish();
        return to;
    } catch (const ChildStopped& stopped) {
        // The child may stop halfway through the pixels, so the partial picture is dropped, the
        // image first because it points into them.
        reads[i].image.reset();
        reads[i].pixels.reset();
        reads[i].refusal = stopped.what();
        // The refused picture counts as answered: if the second of three stops the child, 2 is
        // returned and the next child starts with the third.
        return i + 1;
    }
}
}

PictureLimits pictureLimitsFromEnvironment(std::ostream& errors)
{
    PictureLimits limits;
    // The default goes in as the fallback; picturesPerChild has no variable and keeps its default.
    limits.seconds = limitFromEnvironment("VANTOREL_PICTURE_SECONDS", limits.seconds, errors);
    limits.megabytes = limitFromEnvironment("VANTOREL_PICTURE_MB", limits.megabytes, errors);
    return limits;
}

std::vector<PictureRead> readPicturesInChild(const std::vector<std::string>& paths, const PictureLimits& limits)
{
    std::vector<PictureRead> reads(paths.size());
    size_t next = 0;
    while (next < paths.size()) {
        // With five paths and two per child the batches are [0,2), [2,4) and [4,5). Each pass
        // answers at least one path, so the loop ends.
        const size_t to = limits.picturesPerChild ? std::min(paths.size(), next + limits.picturesPerChild) : paths.size();
        next = readFromChild(paths, next, to, limits, reads);
    }
    return reads;
}

void EnginePixelsFree::operator()(Ogre::uchar* pixels) const
{
    OGRE_FREE(pixels, Ogre::MEMCATEGORY_GENERAL);
}

void takePicture(PictureRead& read, Ogre::Image& into)
{
    // The size is read first because the image is dropped before its pixels change owner. The
    // final true makes into responsible for freeing them.
    const Ogre::uint32 width = read.image->getWidth(), height = read.image->getHeight();
    read.image.reset();
    into.loadDynamicImage(read.pixels.release(), width, height, 1, Ogre::PF_BYTE_RGBA, true);
}

void copyPicture(const PictureRead& read, Ogre::Image& into)
{
    into.create(Ogre::PF_BYTE_RGBA, read.image->getWidth(), read.image->getHeight());
    std::memcpy(into.getData(), read.pixels.get(), read.image->getSize());
}

Ogre::Image readRoomPicture(const std::string& path)
{
    DecodedPicture picture = decodeFile(path);
    Ogre::Image image(Ogre::PF_BYTE_RGBA, Ogre::uint32(picture.width), Ogre::uint32(picture.height));
    std::memcpy(image.getData(), picture.rgba.data(), picture.rgba.size());
    return image;
}

// Works on a copy, because resize changes an image in place; a picture already at the wanted size
// is returned as it is. The sides are cast to 16 bits, so neither may pass 65535.
Ogre::Image scaledPicture(const Ogre::Image& picture, int width, int height)
{
    Ogre::Image scaled(picture);
    if (int(scaled.getWidth()) != width || int(scaled.getHeight()) != height)
        scaled.resize(Ogre::uint16(width), Ogre::uint16(height), Ogre::Image::FILTER_BILINEAR);
    return scaled;
}
