#include "benchmark/FrameTimeFile.h"

FrameTimeFile::FrameTimeFile(const std::string& path)
    : file(path), times(new float[capacity]), stored(0), written(0), writtenSeconds(0), phase(0), round(0)
{
    file.write("phase,round,frame,milliseconds\n");
    file.flush();
}

void FrameTimeFile::startPhase(int phase, int round)
{
    this->phase = phase;
    this->round = round;
    stored = 0;
    written = 0;
    writtenSeconds = 0;
}

void FrameTimeFile::writeStored()
{
    for (size_t i = 0; i < stored; ++i) {
        file.print("%d,%d,%zu,%.3f\n", phase, round, written + i + 1, double(times[i]) * 1000.0);
        writtenSeconds += double(times[i]);
    }
    written += stored;
    stored = 0;
}

double FrameTimeFile::endPhase()
{
    writeStored();
    file.flush();
    return writtenSeconds;
}
