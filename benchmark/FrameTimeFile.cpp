/*
 * Buffers frame times in memory and prints them as CSV rows in batches, carrying the frame numbers
 * and the summed time across the batches of one phase.
 */
#include "benchmark/FrameTimeFile.h"

FrameTimeFile::FrameTimeFile(const std::string& path, const char* visitColumn)
    : file(path), times(new float[capacity]), stored(0), written(0), writtenSeconds(0), phase(0), round(0)
{
    file.write(std::string("phase,") + visitColumn + ",frame,milliseconds\n");
    file.flush();
}

void FrameTimeFile::startPhase(int phase, int visit)
{
    this->phase = phase;
    this->round = visit;
    // Times still stored are dropped here, so endPhase() has to come first.
    stored = 0;
    written = 0;
    writtenSeconds = 0;
}

void FrameTimeFile::writeStored()
{
    for (size_t i = 0; i < stored; ++i) {
        // Frames count from 1 across batches: after one full batch of 65536 the next row is frame
        // 65537.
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
