/*
 * Reads a file the user named in two steps: the check looks at the path without opening it and
 * yields the path with its size, then the read opens it and looks again at what it really got.
 * Each refusal is thrown as UntrustedFileError with a cause fit to follow the file's name in a
 * message. The size from the check is only an upper bound for the read.
 */
#include "files/UntrustedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
std::string notA(mode_t mode, const std::string& noun)
{
    if (S_ISDIR(mode))
        return "it is a directory, not a " + noun;
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a " + noun;
    if (S_ISCHR(mode))
        return "it is a character device, not a " + noun;
    if (S_ISBLK(mode))
        return "it is a block device, not a " + noun;
    if (S_ISSOCK(mode))
        return "it is a socket, not a " + noun;
    return "it is not a regular file";
}

// In bytes, so that a file a few bytes over its limit shows by how much; a limit of whole
// mebibytes says those too.
std::string sizeText(std::uintmax_t bytes)
{
    // 2097152 reads "2097152 bytes (2 MiB)", while 2097153 reads "2097153 bytes" alone.
    const std::uintmax_t mebibyte = std::uintmax_t(1) << 20;
    const std::string text = std::to_string(bytes) + " bytes";
    return bytes >= mebibyte && bytes % mebibyte == 0 ? text + " (" + std::to_string(bytes / mebibyte) + " MiB)" : text;
}

// Closes the file on every way out of the read, its throws included; -1 stands for nothing opened.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
}

UntrustedFile checkUntrustedFile(const std::string& path, std::uintmax_t most, const std::string& noun)
{
    struct stat status {};
    int result;
    // A signal can interrupt the call, which says nothing about the file, so it is asked again.
    do
        result = ::stat(path.c_str(), &status);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // ENOTDIR means that a part of the path before the last is no directory, so nothing can
        // exist there.
        if (errno == ENOENT || errno == ENOTDIR)
            throw UntrustedFileError("there is no such file");
        if (errno == ELOOP)
            throw UntrustedFileError("its links lead round in a loop");
        throw UntrustedFileError(std::string("it cannot be opened (") + std::strerror(errno) + ")");
    }
    if (!S_ISREG(status.st_mode))
        throw UntrustedFileError(notA(status.st_mode, noun));
    // The kernel's files say they are regular and of size 0 or 4096, and read anything.
    struct statfs system {};
    if (::statfs(path.c_str(), &system) == 0 &&
        (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC))
        throw UntrustedFileError("it is a file of the kernel's /proc or /sys, not a " + noun);
    // Stands after the /proc and /sys test, because those files often report size 0 and would
    // otherwise be called empty.
    if (status.st_size == 0)
        throw UntrustedFileError("the file is empty");
    if (std::uintmax_t(status.st_size) > most)
        throw UntrustedFileError("it holds " + sizeText(std::uintmax_t(status.st_size)) + ", more than the " +
                                 sizeText(most) + " a " + noun + " may hold");
    return {path, std::uintmax_t(status.st_size)};
}

std::string readUntrustedFile(const UntrustedFile& file, std::uintmax_t most)
{
    // Not blocking: should the path have become a pipe since it was checked, open() returns.
    Descriptor descriptor{-1};
    do
        descriptor.fd = ::open(file.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (descriptor.fd < 0 && errno == EINTR);
    if (descriptor.fd < 0)
        throw UntrustedFileError(std::string("it cannot be opened (") + std::strerror(errno) + ")");
    struct stat status {};
    if (::fstat(descriptor.fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw UntrustedFileError("it is not a regular file");
    // The smallest of three sizes: 1000 bytes when checked, a limit of 4096 and 600 bytes now give
    // a buffer of 600. Bytes added after the check are not read.
    std::string bytes(size_t(std::min<std::uintmax_t>({file.size, most, std::uintmax_t(status.st_size)})), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(descriptor.fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw UntrustedFileError(std::string("it cannot be read (") + std::strerror(errno) + ")");
        // The file became shorter while being read; the resize below then cuts off the zeros that
        // were never filled.
        if (got == 0)
            break;
        done += size_t(got);
    }
    bytes.resize(done);
    if (bytes.empty())
        throw UntrustedFileError("the file is empty");
    return bytes;
}

std::string readUntrustedFile(const std::string& path, std::uintmax_t most, const std::string& noun)
{
    return readUntrustedFile(checkUntrustedFile(path, most, noun), most);
}
