#pragma once

#include <Ogre.h>
#include <string>
#include <vector>

#include "TestDemo.h"

// Everything logged to "Application.log", one entry per message, from construction
// (after the engine has started) until the capture or the engine goes.
struct ApplicationLogCapture : Ogre::LogListener {
    ApplicationLogCapture();
    ~ApplicationLogCapture() override;
    void messageLogged(const std::string& message, Ogre::LogMessageLevel, bool, const std::string& logName,
                       bool&) override;

    std::vector<std::string> messages;
    Ogre::Log* log;
    Ogre::LogManager* logManager;
};

// Presses F5 in a frame of no time, so phase 0 starts at 0 s whichever of the two
// frame listeners the engine calls first.
void startBenchmark(TestDemo& demo);

// Frames of six seconds each end the current phase; returns once `phase` is current.
void advanceToPhase(TestDemo& demo, int phase);

// The row the current phase has opened in the results: everything after the last
// line feed, its two leading spaces removed.
std::string openRow(const std::string& results);

// The frame counts of the completed rows of a results text, in order.
std::vector<long> completedRowFrameCounts(const std::string& results);

std::string overlayCaption(const std::string& elementName);

// The lines of a file of the working directory, without their line feeds.
std::vector<std::string> fileLines(const std::string& path);

// Results.csv line by line against the completed rows of the log's results (test,
// variant, instances, frames), the visits (phase, round) the run made, and the frame
// times Frames.csv holds for each visit (counted seconds).
void expectResultsFileMatches(const std::string& results, const std::vector<std::pair<int, int>>& visits);

// The process's stdin replaced by a pipe the test writes to, as a paired run's
// controller does, for the object's lifetime.
class ControllerPipe {
public:
    ControllerPipe();
    ~ControllerPipe();
    ControllerPipe(const ControllerPipe&) = delete;
    ControllerPipe& operator=(const ControllerPipe&) = delete;
    void say(const std::string& line);
    void closeWriteEnd();

private:
    int savedStdin;
    int writeEnd;
};
