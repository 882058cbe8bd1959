#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "rooms/RoomPicture.h"

namespace {
// A refusal the decoders give is an answer; a child that stopped or met a limit is a
// finding: libpng and libjpeg-turbo are to turn any damage into an error.
bool stopped(const std::string& cause)
{
    return cause.rfind("the picture decoder", 0) == 0 || cause.rfind("its decoding", 0) == 0;
}

const std::string& facePath()
{
    static const std::string path = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("picture-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "room_posx.png").string();
    }();
    return path;
}
}

// libFuzzer over a room face as --rooms reads it: the bytes are written to a face file and
// read by readPicturesInChild, in a child held to limits. The same file is read once more in
// this process, so our own code is traced for coverage and checked by the sanitizers there.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    {
        std::ofstream file(facePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    PictureLimits limits;
    limits.seconds = 20;
    limits.megabytes = 1024;
    const std::vector<PictureRead> reads = readPicturesInChild({facePath()}, limits);
    if (!reads[0].image && stopped(reads[0].refusal)) {
        std::fprintf(stderr, "the picture's decoding stopped: %s\n", reads[0].refusal.c_str());
        std::abort();
    }
    try {
        const Ogre::Image image = readRoomPicture(facePath());
        if (!reads[0].image || image.getWidth() != reads[0].image->getWidth())
            std::abort(); // the child and this process disagree
    } catch (const RoomPictureError& error) {
        if (reads[0].image)
            std::abort();
    }
    return 0;
}
