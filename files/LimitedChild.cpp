#include "files/LimitedChild.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <ostream>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VANTOREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOREL_ADDRESS_SANITIZER 1
#endif
#endif

namespace {
using Clock = std::chrono::steady_clock;

void onAllocationFailure()
{
    _exit(childOutOfMemory);
}

// A limit as the lines that name it print it ("120", "0.5").
std::string limitText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Resident memory of /proc/<process> ("self" or a pid), in MB.
double residentMegabytes(const std::string& process)
{
    long size = 0, resident = 0;
    const std::string name = "/proc/" + process + "/statm";
    if (FILE* statm = std::fopen(name.c_str(), "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    // The second field of statm counts resident pages: 25600 pages of 4096 bytes make 100 MB. A
    // process whose file cannot be read counts as 0.
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// An allocation past `megabytes` more than the child holds now ends it with
// childOutOfMemory, and a write to a closed pipe ends it as it would any program.
void holdChildMemory(double megabytes)
{
    // An ignored SIGPIPE is inherited from the parent, so the default is put back.
    std::signal(SIGPIPE, SIG_DFL);
    std::set_new_handler(onAllocationFailure);
#ifndef VANTOREL_ADDRESS_SANITIZER
    // AddressSanitizer reserves terabytes of address space: there only the parent's watch holds.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    // The first field of statm is the whole address space, which is what RLIMIT_AS bounds. With
    // 50000 pages of 4096 bytes and 512 MB allowed, the limit is 204800000 + 536870912 = 741670912
    // bytes.
    const rlim_t bytes = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(megabytes * 1048576.0);
    const struct rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
#else
    (void)megabytes;
#endif
}

[[noreturn]] void runChild(int fd, int said, const ChildOptions& options, const std::function<int(int)>& work)
{
    if (said >= 0 && ::dup2(said, STDERR_FILENO) >= 0) {
        // Past the cap a write fails instead of ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit most = {rlim_t(options.mostSaid), rlim_t(options.mostSaid)};
        setrlimit(RLIMIT_FSIZE, &most);
    }
    holdChildMemory(options.limits.megabytes);
    int status = childOutOfMemory;
    try {
        status = work(fd);
    } catch (const std::bad_alloc&) {
    } catch (...) {
        // Not to unwind into the parent's code: an exception the reader does not answer is its fault.
        std::abort();
    }
    // No destructors, no exit handlers: they belong to the parent.
    _exit(status);
}

Clock::time_point after(double seconds)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}
}

double limitFromEnvironment(const char* name, double fallback, std::ostream& errors)
{
    const char* text = std::getenv(name);
    if (!text)
        return fallback;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The whole text must be a number: "12MB" stops at the M and is refused. The comparisons also
    // turn away NaN and infinity.
    if (end != text && *end == 0 && value > 0 && value < 1e9)
        return value;
    errors << "VantorelDemo: " << name << "='" << text << "' is not a positive number; " << fallback << " it is"
           << std::endl;
    return fallback;
}

std::string signalName(int signal)
{
    const char* abbreviation = sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = ::write(fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        // A pipe may take only part of the data; the rest goes in the next round.
        bytes += done;
        size -= std::size_t(done);
    }
    return true;
}

LimitedChild::LimitedChild(ChildOptions given, const std::function<int(int fd)>& work)
    : options(std::move(given)), baseline(residentMegabytes("self")), deadline(after(options.limits.seconds))
{
    const auto cannotStart = [this](int error) {
        return ChildStopped(options.words.starting + " could not start (" + std::strerror(error) + ")");
    };
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw cannotStart(errno);
    // A larger pipe: two million triangles are a quarter of a gigabyte.
    ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    if (options.mostSaid > 0)
        said = ::memfd_create("child-stderr", MFD_CLOEXEC);
    std::fflush(nullptr);
    child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        if (said >= 0)
            ::close(said);
        throw cannotStart(error);
    }
    if (child == 0) {
        ::close(ends[0]);
        runChild(ends[1], said, options, work);
    }
    ::close(ends[1]);
    answer = ends[0];
}

LimitedChild::~LimitedChild()
{
    ::close(answer);
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    passOnWhatItSaid();
    if (said >= 0)
        ::close(said);
}

void LimitedChild::read(void* data, std::size_t size)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        watch();
        pollfd ready = {answer, POLLIN, 0};
        if (::poll(&ready, 1, 10) <= 0)
            continue;
        const ssize_t got = ::read(answer, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw ChildStopped(howItEnded());
        bytes += got;
        size -= std::size_t(got);
    }
}

void LimitedChild::restartClock()
{
    deadline = after(options.limits.seconds);
}

void LimitedChild::finish()
{
    ::waitpid(child, nullptr, 0);
    child = -1;
}

void LimitedChild::watch()
{
    if (Clock::now() > deadline)
        stop(options.words.subject + " took longer than " + limitText(options.limits.seconds) + " s");
    if (residentMegabytes(std::to_string(child)) - baseline > options.limits.megabytes)
        stop(options.words.subject + " needed more than " + limitText(options.limits.megabytes) + " MB of memory");
}

void LimitedChild::stop(const std::string& cause)
{
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    child = -1;
    throw ChildStopped(cause);
}

std::string LimitedChild::howItEnded()
{
    int status = 0;
    ::waitpid(child, &status, 0);
    child = -1;
    if (WIFSIGNALED(status))
        return options.words.worker + " stopped on it (" + signalName(WTERMSIG(status)) + ")";
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == childOutOfMemory)
        return options.words.subject + " needed more than " + limitText(options.limits.megabytes) + " MB of memory";
    if (options.ownStatus) {
        std::string own = options.ownStatus(code);
        namedStop = !own.empty();
        if (namedStop)
            return own;
    }
    return options.words.worker + " ended without an answer (exit status " + std::to_string(code) + ")";
}

void LimitedChild::passOnWhatItSaid()
{
    struct stat file {};
    if (said < 0 || namedStop || ::fstat(said, &file) != 0 || file.st_size <= 0)
        return;
    std::vector<char> text(std::min<std::size_t>(std::size_t(file.st_size), options.mostSaid));
    const ssize_t got = ::pread(said, text.data(), text.size(), 0);
    if (got > 0) {
        std::fflush(stderr);
        writeAll(STDERR_FILENO, text.data(), std::size_t(got));
    }
}
