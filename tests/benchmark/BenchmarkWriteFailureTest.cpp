#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "BenchmarkDriving.h"
#include "benchmark/BenchmarkRun.h"
#include "benchmark/ResultFile.h"

// A results file that cannot be written (here one on a full disk: a link to /dev/full)
// is named with its cause on stderr and on the overlay; the results still reach stdout,
// and the program runs on.

namespace {
// A working directory of the test's own, with the run directory's media, in which one
// file is a link to /dev/full.
struct FullDiskDirectory {
    explicit FullDiskDirectory(const std::string& file) : previous(std::filesystem::current_path())
    {
        std::string name = (std::filesystem::temp_directory_path() / "vantorel_full_XXXXXX").string();
        directory = mkdtemp(name.data());
        std::filesystem::create_symlink("/dev/full", directory / file);
        // The engine loads the media of a phase from the working directory.
        for (const char* media : {"media", "generated"})
            std::filesystem::create_directory_symlink(previous / media, directory / media);
        std::filesystem::current_path(directory);
    }
    ~FullDiskDirectory()
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path previous;
    std::filesystem::path directory;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
}

TEST(BenchmarkWriteFailure, AFileThatCannotBeWrittenIsToldAndTheFiguresSurvive)
{
    for (const char* file : {"Application.log", "Frames.csv", "Results.csv"}) {
        SCOPED_TRACE(file);
        const std::string failure = std::string(file) + ": No space left on device";
        TestDemo demo;
        ASSERT_TRUE(demo.start());
        {
            const FullDiskDirectory full(file);
            ApplicationLogCapture log; // the log's file is made with the log, here
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            // Two phases as F5 runs them: the program goes on when they end.
            demo.benchmark = std::make_unique<BenchmarkRun>(&demo, demo.getCamera(), BenchmarkSchedule{{92, 93}, 1});
            bool running = true;
            for (float dt : {1.5f, 0.5f, 6.0f, 2.0f, 6.0f, 0.1f})
                running = demo.renderFrame(dt) && running;
            const std::string printed = testing::internal::GetCapturedStdout();
            const std::string told = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(running);
            EXPECT_EQ(demo.benchmark, nullptr);

            EXPECT_TRUE(contains(told, "could not write " + failure)) << told;
            EXPECT_EQ(std::count(resultWriteFailures().begin(), resultWriteFailures().end(), failure), 1);
            EXPECT_TRUE(contains(printed, "Results:\n  Different materials\tVT_Ceiling\t1\t2\n"
                                         "  Different materials\tVT_CeilingFloor\t1\t1\n"
                                         "  Finished benchmarking!"))
                << printed;
            EXPECT_TRUE(contains(overlayCaption("HUD/Materials"), "Could not write " + failure));
            // The other files were written in full.
            if (std::string(file) != "Results.csv")
                EXPECT_EQ(fileLines("Results.csv").size(), 3u);
            if (std::string(file) != "Frames.csv")
                EXPECT_EQ(fileLines("Frames.csv").size(), 4u);
        }
    }
}
