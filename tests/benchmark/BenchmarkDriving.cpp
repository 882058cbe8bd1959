/*
 * Drives a TestDemo through benchmark runs and turns what those runs leave behind into values a
 * test can compare. A test calls startBenchmark first and then advanceToPhase, while an
 * ApplicationLogCapture collects the messages the run sends to its log. The results text from the
 * run or the log is taken apart by openRow and completedRowFrameCounts, and
 * expectResultsFileMatches holds it against the two CSV files in the current working directory.
 * ControllerPipe stands apart from this: it swaps the stdin of the whole process, which its
 * destructor puts back.
 */
#include "BenchmarkDriving.h"

#include <stdexcept>
#include <unistd.h>

#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "benchmark/ApplicationLog.h"
#include "benchmark/BenchmarkRun.h"

ApplicationLogCapture::ApplicationLogCapture()
    : log(applicationLog()), logManager(Ogre::LogManager::getSingletonPtr())
{
    // The log keeps the address of this object, so the capture has to stay where it was built
    // until the destructor takes it off the list.
    log->addListener(this);
}

ApplicationLogCapture::~ApplicationLogCapture()
{
    // Once the engine is gone, so is the log with its listeners.
    if (Ogre::LogManager::getSingletonPtr() == logManager)
        log->removeListener(this);
}

void ApplicationLogCapture::messageLogged(const std::string& message, Ogre::LogMessageLevel, bool,
                                          const std::string& logName, bool&)
{
    if (logName == "Application.log")
        messages.push_back(message);
}

void startBenchmark(TestDemo& demo)
{
    demo.keyboard.tap(OIS::KC_F5);
    ASSERT_TRUE(demo.renderFrame(0));
    // A fatal assertion ends only this helper. The calling test goes on with the failure recorded,
    // so it must not take a running benchmark for granted after one.
    ASSERT_NE(demo.benchmark, nullptr);
}

void advanceToPhase(TestDemo& demo, int phase)
{
    // The test on demo.benchmark ends the loop when the run finishes before the phase comes up. A
    // phase already reached or passed returns without a frame, since a run only moves forward.
    while (demo.benchmark && demo.benchmark->getPhase() < phase)
        ASSERT_TRUE(demo.renderFrame(6.0f));
}

std::string openRow(const std::string& results)
{
    // Without a line feed rfind gives npos, and npos + 1 wraps to 0, so the whole text is taken as
    // the row.
    const std::string line = results.substr(results.rfind('\n') + 1);
    return line.compare(0, 2, "  ") == 0 ? line.substr(2) : line;
}

std::vector<long> completedRowFrameCounts(const std::string& results)
{
    std::vector<long> counts;
    const size_t tableStart = results.find("\nResults:\n");
    if (tableStart == std::string::npos)
        return counts;
    // The 10 is the length of "\nResults:\n", which puts the stream at the first row.
    std::istringstream rows(results.substr(tableStart + 10));
    std::string row;
    while (std::getline(rows, row)) {
        // The last line has no line feed (the open row or the closing line), and an
        // interrupted row ends in a tab.
        if (rows.eof() || row.empty() || row.back() == '\t')
            break;
        // The count is the field after the last tab: "  Early z out\tEarly z-out on\t1\t3" gives
        // 3.
        counts.push_back(std::stol(row.substr(row.rfind('\t') + 1)));
    }
    return counts;
}

std::string overlayCaption(const std::string& elementName)
{
    return Ogre::OverlayManager::getSingleton().getOverlayElement(elementName)->getCaption().asUTF8();
}

std::vector<std::string> fileLines(const std::string& path)
{
    // A file that cannot be opened gives an empty list rather than an error, so a missing file
    // shows up as a wrong line count in the caller.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

namespace {
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::istringstream items(text);
    // getline yields no empty field after a trailing separator: "a\tb\t" gives two fields, not
    // three.
    for (std::string field; std::getline(items, field, separator);)
        fields.push_back(field);
    return fields;
}
}

void expectResultsFileMatches(const std::string& results, const std::vector<std::pair<int, int>>& visits)
{
    // Milliseconds and count of every visit's frames.
    std::map<std::pair<int, int>, std::pair<double, size_t>> frameTimes;
    const std::vector<std::string> frames = fileLines("Frames.csv");
    // Starts at 1 to skip the column names.
    for (size_t i = 1; i < frames.size(); ++i) {
        const std::vector<std::string> fields = split(frames[i], ',');
        // The first frame of a visit creates its entry with 0 ms and a count of 0, so the sums
        // need no separate set-up.
        auto& visit = frameTimes[{std::stoi(fields[0]), std::stoi(fields[1])}];
        visit.first += std::stod(fields[3]);
        ++visit.second;
    }

    const std::vector<std::string> lines = fileLines("Results.csv");
    const std::string table = results.substr(results.find("\nResults:\n") + 10);
    std::vector<std::string> rows = split(table, '\n');
    rows.pop_back(); // the open row or the closing line
    if (!rows.empty() && rows.back().back() == '\t')
        rows.pop_back(); // a phase cut short has neither a count nor a results line

    // These two size checks are fatal because the loop below indexes lines, rows and visits
    // together.
    ASSERT_EQ(lines.size(), rows.size() + 1);
    ASSERT_EQ(rows.size(), visits.size());
    EXPECT_EQ(lines[0], "phase,round,test,variant,instances,frames,counted_seconds");
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(lines[i + 1]);
        const std::vector<std::string> fields = split(lines[i + 1], ',');
        const std::vector<std::string> row = split(rows[i].substr(2), '\t');
        ASSERT_EQ(fields.size(), 7u);
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(std::stoi(fields[0]), visits[i].first);
        EXPECT_EQ(std::stoi(fields[1]), visits[i].second);
        // Columns 2 to 5 of the file are test, variant, instances and frames, the same four texts
        // in the same order as a log row.
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 2, fields.begin() + 6), row);
        // A visit with no counted frames has no lines in Frames.csv. The lookup then creates a
        // zero entry, which matches a frame count of 0.
        const auto& times = frameTimes[visits[i]];
        EXPECT_EQ(std::to_string(times.second), fields[5]);
        // Frames.csv rounds each frame to a microsecond; Results.csv sums them unrounded.
        EXPECT_EQ(fields[6].size() - fields[6].find('.'), 7u) << "six decimals";
        // Rounding moves each frame by at most half a microsecond, and the total by as much again.
        // The tolerance of one microsecond per frame plus one covers that: 3e-6 s for two frames.
        EXPECT_NEAR(std::stod(fields[6]), times.first / 1000.0, 1e-6 * double(times.second + 1));
    }
}

ControllerPipe::ControllerPipe() : savedStdin(dup(STDIN_FILENO)), writeEnd(-1)
{
    int ends[2];
    if (pipe(ends) != 0)
        throw std::runtime_error("no pipe for the controller");
    // After dup2 stdin is itself a read end of the pipe, so the first descriptor for it is no
    // longer needed.
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    writeEnd = ends[1];
}

ControllerPipe::~ControllerPipe()
{
    closeWriteEnd();
    // Putting the saved descriptor back over stdin also closes the pipe's read end.
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
}

void ControllerPipe::say(const std::string& line)
{
    // The text goes out as given, without an added line feed, so a caller that means a whole line
    // has to include one. A partial write counts as a failure.
    if (write(writeEnd, line.data(), line.size()) != ssize_t(line.size()))
        throw std::runtime_error("the controller's line was not written");
}

void ControllerPipe::closeWriteEnd()
{
    if (writeEnd >= 0)
        close(writeEnd);
    // The -1 marks the end as closed, so the destructor can call this again after a test has
    // already done so.
    writeEnd = -1;
}
