/*
 * Decodes picture files in forked child processes, so that a crash, a hang or a memory overrun in
 * the decoder costs one picture and not the program. The child sends each answer down a pipe as a
 * one-byte Reply, followed by a size and pixels or by a refusal text; the parent reads them in
 * path order through ChildReader, which watches time and memory. When a child stops, a new one
 * starts behind the picture it was on. The pixels arrive in engine-allocated buffers that
 * takePicture or copyPicture later turn into ordinary images.
 */
#include "rooms/RoomPicture.h"

#include <OgrePixelFormat.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <ostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/LimitedChild.h"
#include "files/UntrustedFile.h"

namespace {
using Clock = std::chrono::steady_clock;

enum class Reply : std::uint8_t { picture, refused };

// Turns a file that cannot be read into a RoomPictureError, so that callers catch one type for the
// file's checks and the decoder's refusals.
DecodedPicture decodeFile(const std::string& path)
{
    std::string bytes;
    try {
        bytes = readUntrustedFile(path, largestPictureFileBytes, "picture");
    } catch (const UntrustedFileError& error) {
        throw RoomPictureError(error.what());
    }
    return decodePicture(bytes);
}

// --- the child ---

void holdChild(const PictureLimits& limits)
{
    holdChildMemory(limits.megabytes);
}

// Must not return: after the fork the caller is a copy of the parent's code. A picture is decoded
// in full before its first byte is written, so a refusal is never mixed into a half-sent picture.
[[noreturn]] void runChild(int fd, const std::vector<std::string>& paths, size_t from, size_t to,
                           const PictureLimits& limits)
{
    holdChild(limits);
    for (size_t i = from; i < to; ++i) {
        bool written = false;
        try {
            const DecodedPicture picture = decodeFile(paths[i]);
            const Reply reply = Reply::picture;
            const std::int32_t size[2] = {picture.width, picture.height};
            written = writeAll(fd, &reply, 1) && writeAll(fd, size, sizeof size) &&
                      writeAll(fd, picture.rgba.data(), picture.rgba.size());
        } catch (const RoomPictureError& error) {
            const Reply reply = Reply::refused;
            const std::string cause = error.what();
            const std::uint32_t length = std::uint32_t(cause.size());
            written = writeAll(fd, &reply, 1) && writeAll(fd, &length, sizeof length) &&
                      writeAll(fd, cause.data(), cause.size());
        } catch (const std::bad_alloc&) {
            // The parent reads this exit code as the memory limit met.
            _exit(childOutOfMemory);
        }
        // After a partly written answer the parent would take further bytes for its rest, so the
        // child ends.
        if (!written)
            _exit(1);
    }
    // No destructors, no exit handlers: they belong to the parent.
    _exit(0);
}

// --- the parent ---

// A child's end or a limit met while its current picture was read: that picture's refusal.
struct ChildStopped {
    std::string cause;
};

// Owns the pipe's reading end and the child. The process number becomes -1 once it has been waited
// for, so that a number the system may have given to another process is never signalled.
class ChildReader {
public:
    ChildReader(pid_t child, int fd, const PictureLimits& limits)
        : child(child), fd(fd), limits(limits), baseline(residentMegabytes("self"))
    {
    }
    ~ChildReader()
    {
        ::close(fd);
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }

    // Called before each picture: the time runs from when the parent turns to its answer, not from
    // the child's start.
    void startPicture()
    {
        deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.seconds));
    }

    void read(void* data, size_t size)
    {
        // At a limit watch throws out of readWatched; a false return is taken as the child's end,
        // whose status gives the cause.
        if (!readWatched(fd, data, size, [this] { watch(); }))
            throw ChildStopped{howTheChildEnded()};
    }

    void finish()
    {
        ::waitpid(child, nullptr, 0);
        child = -1;
    }

private:
    void watch()
    {
        if (Clock::now() > deadline)
            stop("its decoding took longer than " + limitText(limits.seconds) + " s");
        // With a baseline of 300 MB and a limit of 1024, the child is stopped above 1324 MB.
        if (residentMegabytes(std::to_string(child)) - baseline > limits.megabytes)
            stop("its decoding needed more than " + limitText(limits.megabytes) + " MB of memory");
    }

    [[noreturn]] void stop(const std::string& cause)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        child = -1;
        throw ChildStopped{cause};
    }

    std::string howTheChildEnded()
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        child = -1;
        if (WIFSIGNALED(status)) {
            const char* abbreviation = sigabbrev_np(WTERMSIG(status));
            return std::string("the picture decoder stopped on it (") +
                   (abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(WTERMSIG(status))) +
                   ")";
        }
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == childOutOfMemory)
            return "its decoding needed more than " + limitText(limits.megabytes) + " MB of memory";
        return "the picture decoder ended without an answer (exit status " + std::to_string(code) + ")";
    }

    pid_t child;
    int fd;
    PictureLimits limits;
    // The memory limit is on what the decoding adds: the child starts with the parent's pages.
    double baseline;
    Clock::time_point deadline = Clock::now();
};

// Reads the answers for paths [from, to) from a new child; returns the index after the
// last answered, which is `to` unless the child stopped.
size_t readFromChild(const std::vector<std::string>& paths, size_t from, size_t to, const PictureLimits& limits,
                     std::vector<PictureRead>& reads)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        reads[from].refusal = std::string("its decoding could not start (") + std::strerror(errno) + ")";
        // Moves past the refused path even here, so that the caller's loop goes on.
        return from + 1;
    }
    ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    // Empties stdio's buffers, so that the child holds no copy of unwritten output that could
    // appear twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        // Kept before the closes, which may change errno.
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        reads[from].refusal = std::string("its decoding could not start (") + std::strerror(error) + ")";
        return from + 1;
    }
    if (child == 0) {
        ::close(ends[0]);
        runChild(ends[1], paths, from, to, limits);
    }
    ::close(ends[1]);
    // The parent's writing end is closed by now; were it open, the child's death would not show as
    // the end of the pipe.
    ChildReader reader(child, ends[0], limits);
    for (size_t i = from; i < to; ++i) {
        try {
            reader.startPicture();
            Reply reply{};
            reader.read(&reply, 1);
            if (reply == Reply::refused) {
                std::uint32_t length = 0;
                reader.read(&length, sizeof length);
                // Checked before the resize: the length comes from a process the decoder may have
                // damaged, and 32 bits could ask for 4 GB.
                if (length > 4096)
                    throw ChildStopped{"the picture decoder sent a refusal of " + std::to_string(length) + " bytes"};
                reads[i].refusal.resize(length);
                reader.read(reads[i].refusal.data(), length);
                continue;
            }
            std::int32_t size[2] = {0, 0};
            reader.read(size, sizeof size);
            if (size[0] <= 0 || size[1] <= 0 || size[0] > longestPictureSide || size[1] > longestPictureSide ||
                size_t(size[0]) * size_t(size[1]) > largestPicturePixels)
                throw ChildStopped{"the picture decoder sent a size of " + std::to_string(size[0]) + " x " +
                                   std::to_string(size[1])};
            // Read straight into its place: a copy of a set's pictures doubles what they take.
            const size_t bytes = size_t(size[0]) * size_t(size[1]) * 4;
            reads[i].pixels.reset(OGRE_ALLOC_T(Ogre::uchar, bytes, Ogre::MEMCATEGORY_GENERAL));
            reads[i].image.emplace();
            // The image is a view over pixels not yet filled; the false keeps it from freeing
            // them.
            reads[i].image->loadDynamicImage(reads[i].pixels.get(), Ogre::uint32(size[0]), Ogre::uint32(size[1]), 1,
                                             Ogre::PF_BYTE_RGBA, false);
            reader.read(reads[i].pixels.get(), bytes);
        } catch (const ChildStopped& stopped) {
            // The view goes before the pixels it points to. A partly read refusal text is
            // overwritten by the cause.
            reads[i].image.reset();
            reads[i].pixels.reset();
            reads[i].refusal = stopped.cause;
            // Counted as answered: of paths 0 to 5, a child stopped on 2 returns 3, and the next
            // starts there.
            return i + 1;
        }
    }
    reader.finish();
    return to;
}
}

PictureLimits pictureLimitsFromEnvironment(std::ostream& errors)
{
    PictureLimits limits;
    limits.seconds = limitFromEnvironment("VANTOREL_PICTURE_SECONDS", limits.seconds, errors);
    limits.megabytes = limitFromEnvironment("VANTOREL_PICTURE_MB", limits.megabytes, errors);
    return limits;
}

std::vector<PictureRead> readPicturesInChild(const std::vector<std::string>& paths, const PictureLimits& limits)
{
    std::vector<PictureRead> reads(paths.size());
    size_t next = 0;
    // Each call returns at least next + 1, so the loop ends. Five paths with picturesPerChild 2 go
    // as 0 and 1, 2 and 3, then 4.
    while (next < paths.size()) {
        const size_t to = limits.picturesPerChild ? std::min(paths.size(), next + limits.picturesPerChild) : paths.size();
        next = readFromChild(paths, next, to, limits, reads);
    }
    return reads;
}

void EnginePixelsFree::operator()(Ogre::uchar* pixels) const
{
    // The category must be the one the pixels were allocated with in readFromChild.
    OGRE_FREE(pixels, Ogre::MEMCATEGORY_GENERAL);
}

void takePicture(PictureRead& read, Ogre::Image& into)
{
    // The size is read before the view is dropped; the true below then makes the new image the
    // owner that frees the pixels.
    const Ogre::uint32 width = read.image->getWidth(), height = read.image->getHeight();
    read.image.reset();
    into.loadDynamicImage(read.pixels.release(), width, height, 1, Ogre::PF_BYTE_RGBA, true);
}

// Needs a picture present, and leaves it in place for later uses.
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

Ogre::Image scaledPicture(const Ogre::Image& picture, int width, int height)
{
    Ogre::Image scaled(picture);
    // Works on a copy, so the source stays as it is. The sizes go to the engine as 16 bits and
    // must not pass 65535.
    if (int(scaled.getWidth()) != width || int(scaled.getHeight()) != height)
        scaled.resize(Ogre::uint16(width), Ogre::uint16(height), Ogre::Image::FILTER_BILINEAR);
    return scaled;
}
