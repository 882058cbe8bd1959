#pragma once

#include <memory>
#include <string>

#include "benchmark/ResultFile.h"

// "Frames.csv": the time of every counted frame, one line each (phase, round, frame,
// milliseconds; a paired run numbers its blocks instead of rounds). A counted frame only stores its time in storage made before the run;
// a phase's lines are written and flushed when it ends (in a frame that is not counted)
// or when the run is torn down, so a run cut short keeps what it measured. Should a
// phase fill the storage (far beyond any frame rate seen), the stored lines are
// written out then, so no frame allocates at any rate.
class FrameTimeFile {
public:
    explicit FrameTimeFile(const std::string& path, const char* visitColumn = "round");

    void startPhase(int phase, int visit);
    void record(float seconds)
    {
        if (stored == capacity)
            writeStored();
        times[stored++] = seconds;
    }
    // Writes the phase's lines; returns its counted seconds, the sum of its frames' times.
    double endPhase();

    // Frames stored before they are written out: 13,000 a second over a phase's 5 counted seconds.
    static constexpr size_t capacity = 65536;

private:
    void writeStored();

    ResultFile file;
    std::unique_ptr<float[]> times;
    size_t stored;
    size_t written;        // frames of this phase already written out
    double writtenSeconds; // and their time
    int phase;
    int round;
};
