#include "benchmark/FrameTimeFile.h"

#include <OgreLogManager.h>

namespace {
// More frames than a phase of 5 counted seconds holds at 3000 fps: no allocation while counting.
const size_t reservedFrames = 16384;
}

FrameTimeFile::FrameTimeFile(const std::string& path) : file(std::fopen(path.c_str(), "w"))
{
    times.reserve(reservedFrames);
    if (!file) {
        // The measurement goes on; only its frame times are lost.
        Ogre::LogManager::getSingleton().logWarning("benchmark: cannot write " + path);
        return;
    }
    std::fputs("phase,round,frame,milliseconds\n", file);
    std::fflush(file);
}

FrameTimeFile::~FrameTimeFile()
{
    if (file)
        std::fclose(file);
}

void FrameTimeFile::endPhase(int phase, int round)
{
    if (file) {
        for (size_t i = 0; i < times.size(); ++i)
            std::fprintf(file, "%d,%d,%zu,%.3f\n", phase, round, i + 1, double(times[i]) * 1000.0);
        std::fflush(file);
    }
    times.clear();
}
