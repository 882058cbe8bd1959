#include "BenchmarkDriving.h"

#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>
#include <gtest/gtest.h>
#include <sstream>

#include "benchmark/ApplicationLog.h"
#include "benchmark/BenchmarkRun.h"

ApplicationLogCapture::ApplicationLogCapture()
    : log(applicationLog()), logManager(Ogre::LogManager::getSingletonPtr())
{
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
    ASSERT_NE(demo.benchmark, nullptr);
}

void advanceToPhase(TestDemo& demo, int phase)
{
    while (demo.benchmark && demo.benchmark->getPhase() < phase)
        ASSERT_TRUE(demo.renderFrame(6.0f));
}

std::string openRow(const std::string& results)
{
    const std::string line = results.substr(results.rfind('\n') + 1);
    return line.compare(0, 2, "  ") == 0 ? line.substr(2) : line;
}

std::vector<long> completedRowFrameCounts(const std::string& results)
{
    std::vector<long> counts;
    const size_t tableStart = results.find("\nResults:\n");
    if (tableStart == std::string::npos)
        return counts;
    std::istringstream rows(results.substr(tableStart + 10));
    std::string row;
    while (std::getline(rows, row)) {
        // The last line has no line feed (the open row or the closing line), and an
        // interrupted row ends in a tab.
        if (rows.eof() || row.empty() || row.back() == '\t')
            break;
        counts.push_back(std::stol(row.substr(row.rfind('\t') + 1)));
    }
    return counts;
}

std::string overlayCaption(const std::string& elementName)
{
    return Ogre::OverlayManager::getSingleton().getOverlayElement(elementName)->getCaption().asUTF8();
}
