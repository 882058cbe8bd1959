#pragma once

#include <cstdio>
#include <string>
#include <vector>

// "Frames.csv": the time of every counted frame, one line each (phase, round, frame,
// milliseconds). A frame only stores its time; a phase's lines are written and flushed
// when it ends (in a frame that is not counted) or when the run is torn down, so a run
// cut short keeps what it measured.
class FrameTimeFile {
public:
    explicit FrameTimeFile(const std::string& path);
    ~FrameTimeFile();
    FrameTimeFile(const FrameTimeFile&) = delete;
    FrameTimeFile& operator=(const FrameTimeFile&) = delete;

    void record(float seconds)
    {
        times.push_back(seconds);
    }
    void endPhase(int phase, int round);

private:
    std::FILE* file;
    std::vector<float> times;
};
