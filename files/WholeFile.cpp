/*
 * Replaces a file in one step by way of a temporary one in the same folder. The order matters:
 * write everything, flush, close, and only then rename, so that the final name never points at
 * unfinished content. Each failure after the opening removes the temporary file and throws.
 */
#include "files/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// For "out/a.png" in process 42 this gives "out/.a.png.42.tmp". Staying in the folder keeps both
// names on one file system, which rename() needs. The process number separates processes, not
// threads: writes to one path within a process must not overlap.
std::string hiddenBeside(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(::getpid()) + ".tmp";
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}

void writeWholeFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = hiddenBeside(path);
    int fd;
    do
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw WholeFileError("cannot write " + nameOf(path) + ": " + std::strerror(errno));
    // Takes the cause by value, because close() and unlink() may change errno before the message
    // is built.
    const auto fail = [&](int cause) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw WholeFileError("cannot write " + nameOf(path) + ": " + std::strerror(cause));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so it is reported as a full disk instead of looping
        // forever.
        if (wrote <= 0)
            fail(wrote < 0 ? errno : ENOSPC);
        done += size_t(wrote);
    }
    // Some file systems tell of a full disk only here.
    if (::fsync(fd) != 0 && errno != EINVAL)
        fail(errno);
    // Does not go through fail(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        throw WholeFileError("cannot write " + nameOf(path) + ": " + std::strerror(cause));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        throw WholeFileError("cannot rename " + nameOf(temporary) + " to " + nameOf(path) + ": " + std::strerror(cause));
    }
}
