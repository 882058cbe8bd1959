#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "files/LimitedChild.h"

namespace {
const char answerText[] = "done";

// What came of one child: its answer or the cause it stopped with, what it passed on to
// our stderr, and whether it is gone once its runner is.
struct Outcome {
    std::string answer;
    std::string cause;
    std::string passedOn;
    bool gone = false;
};

// The child writes its pid, then does `work` (which writes the answer or does not).
Outcome run(ChildOptions options, const std::function<int(int)>& work)
{
    Outcome outcome;
    const int saidHere = ::memfd_create("test-stderr", 0);
    const int ours = ::dup(STDERR_FILENO);
    ::dup2(saidHere, STDERR_FILENO);
    std::int32_t pid = 0;
    try {
        LimitedChild child(options, [&](int fd) {
            const std::int32_t self = ::getpid();
            writeAll(fd, &self, sizeof self);
            return work(fd);
        });
        child.read(&pid, sizeof pid);
        char answer[sizeof answerText - 1];
        child.read(answer, sizeof answer);
        outcome.answer.assign(answer, sizeof answer);
        child.finish();
    } catch (const ChildStopped& stopped) {
        outcome.cause = stopped.what();
    }
    ::dup2(ours, STDERR_FILENO);
    ::close(ours);
    outcome.passedOn.resize(size_t(::lseek(saidHere, 0, SEEK_END)));
    ::pread(saidHere, outcome.passedOn.data(), outcome.passedOn.size(), 0);
    ::close(saidHere);
    outcome.gone = pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
    return outcome;
}

int answer(int fd)
{
    return writeAll(fd, answerText, sizeof answerText - 1) ? 0 : 1;
}

ChildOptions testOptions()
{
    ChildOptions options;
    options.limits = {20, 256};
    options.words = {"it", "its reading", "the reader"};
    options.mostSaid = 4096;
    options.ownStatus = [](int status) { return status == 70 ? std::string("the reader's own stop") : ""; };
    return options;
}
}

// Each way a child ends is one cause in the reader's words, the child is reaped, and what
// it said is passed on (up to its cap) unless the reader named the stop.
TEST(LimitedChild, EachEndIsOneCauseAndTheChildIsGone)
{
    struct Case {
        const char* what;
        std::function<int(int)> work;
        std::function<void(ChildOptions&)> options;
        const char* answer;
        const char* cause;
        std::string passedOn;
    };
    const auto none = [](ChildOptions&) {};
    const std::string tooMuch(10000, 'x');
    const Case cases[] = {
        {"an answer", answer, none, answerText, "", ""},
        {"an answer after words on stderr",
         [](int fd) { std::fputs("a warning\n", stderr); return answer(fd); }, none, answerText, "", "a warning\n"},
        {"words past the cap are cut, and the answer still comes",
         [&](int fd) { std::fputs(tooMuch.c_str(), stderr); std::fflush(stderr); return answer(fd); }, none,
         answerText, "", std::string(4096, 'x')},
        {"stderr left as ours", [](int fd) { std::fputs("straight\n", stderr); return answer(fd); },
         [](ChildOptions& o) { o.mostSaid = 0; }, answerText, "", "straight\n"},
        {"a crash", [](int) { std::fputs("said before\n", stderr); std::raise(SIGSEGV); return 0; }, none, "",
         "the reader stopped on it (SIGSEGV)", "said before\n"},
        {"an exit before the answer", [](int) { return 3; }, none, "",
         "the reader ended without an answer (exit status 3)", ""},
        {"an exit with success before the answer", [](int) { return 0; }, none, "",
         "the reader ended without an answer (exit status 0)", ""},
        {"the reader's own stop", [](int) { std::fputs("dropped\n", stderr); return 70; }, none, "",
         "the reader's own stop", ""},
        {"a hang past the time", [](int fd) { ::sleep(30); return answer(fd); },
         [](ChildOptions& o) { o.limits.seconds = 0.3; }, "", "it took longer than 0.3 s", ""},
        // Whichever holds first, the address space or the watch on what it adds, says the same.
        {"memory past the limit, a step at a time",
         [](int fd) {
             std::vector<std::vector<char>> blocks;
             for (int i = 0; i < 64; ++i) {
                 blocks.emplace_back(size_t(8) << 20, char(1));
                 ::usleep(20000);
             }
             return answer(fd);
         },
         [](ChildOptions& o) { o.limits.megabytes = 64; }, "", "it needed more than 64 MB of memory", ""},
        {"an allocation past the limit", [](int fd) { std::vector<char> big(size_t(1) << 30); return answer(fd); },
         [](ChildOptions& o) { o.limits.megabytes = 64; }, "", "it needed more than 64 MB of memory", ""},
        {"an exception the reader did not answer", [](int) -> int { throw std::runtime_error("ours"); }, none, "",
         "the reader stopped on it (SIGABRT)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildOptions options = testOptions();
        c.options(options);
        const Outcome outcome = run(options, c.work);
        EXPECT_EQ(outcome.answer, c.answer);
        EXPECT_EQ(outcome.cause, c.cause);
        EXPECT_EQ(outcome.passedOn.size(), c.passedOn.size());
        EXPECT_TRUE(outcome.passedOn == c.passedOn) << outcome.passedOn.substr(0, 80);
        EXPECT_TRUE(outcome.gone);
    }
}

// Where one child gives many answers the time limit is each answer's: three that together
// take longer than it all come, and one alone past it is stopped.
TEST(LimitedChild, TheTimeLimitIsEachAnswers)
{
    ChildOptions options = testOptions();
    options.limits.seconds = 1.5;
    const auto slowAnswers = [](int count) {
        return [count](int fd) {
            for (int i = 0; i < count; ++i) {
                ::usleep(600000);
                if (!writeAll(fd, &i, sizeof i))
                    return 1;
            }
            return 0;
        };
    };
    LimitedChild child(options, slowAnswers(3));
    for (int i = 0; i < 3; ++i) {
        child.restartClock();
        int got = -1;
        ASSERT_NO_THROW(child.read(&got, sizeof got)) << i;
        EXPECT_EQ(got, i);
    }
    child.finish();

    options.limits.seconds = 0.3;
    LimitedChild slow(options, slowAnswers(1));
    int got = -1;
    try {
        slow.read(&got, sizeof got);
        ADD_FAILURE() << "read " << got;
    } catch (const ChildStopped& stopped) {
        EXPECT_STREQ(stopped.what(), "it took longer than 0.3 s");
    }
}
