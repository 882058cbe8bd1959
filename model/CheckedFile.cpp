#include "model/CheckedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "model/BuildingModel.h"

namespace {
std::string notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a directory, not a file";
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a file";
    if (S_ISCHR(mode))
        return "it is a character device, not a file";
    if (S_ISBLK(mode))
        return "it is a block device, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
}

CheckedFile checkModelFile(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            throw BuildingImportError("there is no such file");
        throw BuildingImportError(std::string("it cannot be opened (") + std::strerror(errno) + ")");
    }
    if (!S_ISREG(status.st_mode))
        throw BuildingImportError(notAFile(status.st_mode));
    struct statfs system {};
    if (::statfs(path.c_str(), &system) == 0 &&
        (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC))
        throw BuildingImportError("it is a file of the kernel's /proc or /sys, not a model file");
    if (status.st_size == 0)
        throw BuildingImportError("the file is empty");
    if (std::uintmax_t(status.st_size) > largestModelFile)
        throw BuildingImportError("it holds " + std::to_string(std::uintmax_t(status.st_size) >> 20) +
                                  " MB, more than the " + std::to_string(largestModelFile >> 20) +
                                  " MB a model file may hold");
    return {path, std::uintmax_t(status.st_size)};
}

std::vector<char> readCheckedFile(const CheckedFile& file, std::uintmax_t most)
{
    // Not blocking: should the path have become a pipe since it was checked, open() returns.
    Descriptor descriptor{::open(file.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (descriptor.fd < 0)
        throw BuildingImportError(std::string("it cannot be opened (") + std::strerror(errno) + ")");
    struct stat status {};
    if (::fstat(descriptor.fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw BuildingImportError(notAFile(status.st_mode));
    std::vector<char> bytes(size_t(std::min<std::uintmax_t>({file.size, most, std::uintmax_t(status.st_size)})));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(descriptor.fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw BuildingImportError(std::string("it cannot be read (") + std::strerror(errno) + ")");
        if (got == 0)
            break;
        done += size_t(got);
    }
    bytes.resize(done);
    return bytes;
}
