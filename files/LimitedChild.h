#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <sys/types.h>

// The one runner of the children that read a user's files (a model, a set of pictures):
// their start, their limits, the watch over them and how their end reads. A reader keeps
// only what the child does and how its answer is written and read.

// The child's exit status when an allocation meets the memory limit; a reader's own
// statuses (ChildOptions::ownStatus) lie above it.
const int childOutOfMemory = 63;

// A positive number from the environment variable `name`, or `fallback` (with a line on
// `errors` when the variable holds something else).
double limitFromEnvironment(const char* name, double fallback, std::ostream& errors);

struct ChildLimits {
    double seconds;
    // On what the child adds to the resident memory the parent had when it started.
    double megabytes;
};

// How a reader's lines name its child's ends:
//   "<subject> took longer than 30 s", "<subject> needed more than 1024 MB of memory",
//   "<starting> could not start (<errno text>)",
//   "<worker> stopped on it (SIGSEGV)", "<worker> ended without an answer (exit status 1)".
struct ChildWords {
    std::string subject;
    std::string starting;
    std::string worker;
};

struct ChildOptions {
    ChildLimits limits;
    ChildWords words;
    // What the child writes on stderr is kept, up to this many bytes (past them a write
    // fails), and passed on when it ends; 0: it writes to this process's stderr.
    std::size_t mostSaid = 0;
    // The line for one of the reader's own exit statuses, or "" for any other. A stop the
    // reader names drops what the child said: one line a file.
    std::function<std::string(int status)> ownStatus;
};

// A limit met, or the child's end before its answer was whole: the cause, in the words
// above, for the line that names the file.
class ChildStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One child process. In it, work(fd) runs held to the memory limit, writing its answer to
// `fd`, and its return is the exit status (childOutOfMemory on std::bad_alloc, SIGABRT on
// any other exception); no destructor or exit handler of this process runs there. Here, each
// read waits on the answer, watching the time and the memory every 10 ms: at a limit the
// child is killed and ChildStopped thrown, as when it ends first.
class LimitedChild {
public:
    // Throws ChildStopped ("... could not start (...)") when there is no child.
    LimitedChild(ChildOptions options, const std::function<int(int fd)>& work);
    // A child still running is killed; what it said is passed on.
    ~LimitedChild();
    LimitedChild(const LimitedChild&) = delete;
    LimitedChild& operator=(const LimitedChild&) = delete;

    // All of it, or ChildStopped.
    void read(void* data, std::size_t size);
    // The time limit counts again from now: one answer's time, where a child gives many.
    void restartClock();
    // After the last answer: the child exits at once.
    void finish();

private:
    void watch();
    [[noreturn]] void stop(const std::string& cause);
    std::string howItEnded();
    void passOnWhatItSaid();

    ChildOptions options;
    pid_t child = -1;
    int answer = -1;
    // The child's stderr, or -1 when it writes to ours.
    int said = -1;
    bool namedStop = false;
    double baseline;
    std::chrono::steady_clock::time_point deadline;
};

// "SIGSEGV", as the lines that name a stop print it.
std::string signalName(int signal);

// All of it, through interrupted writes; false when the pipe is gone.
bool writeAll(int fd, const void* data, std::size_t size);
