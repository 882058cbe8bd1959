/*
 * Serves both ends of a pipe between a parent and a child whose memory is limited. The child calls
 * holdChildMemory before its work and sends its answer with writeAll; the parent collects it with
 * readWatched, whose callback can stop the wait by throwing. The limits come as numbers from the
 * environment, and residentMegabytes measures a process from outside or from within.
 */
#include "files/LimitedChild.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <poll.h>
#include <ostream>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VANTOREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOREL_ADDRESS_SANITIZER 1
#endif
#endif

namespace {
void onAllocationFailure()
{
    // Leaves at once, without static destructors or exit handlers, which might themselves need
    // memory.
    _exit(childOutOfMemory);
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

std::string limitText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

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

bool readWatched(int fd, void* data, std::size_t size, const std::function<void()>& watch)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        // Stands inside the loop so that it runs before every wait, also while data keeps
        // arriving.
        watch();
        pollfd ready = {fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to watch().
        if (::poll(&ready, 1, 10) <= 0)
            continue;
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 means the writing end is closed; what arrived before it stays in `data`.
        if (got <= 0)
            return false;
        bytes += got;
        size -= std::size_t(got);
    }
    return true;
}
