/*
 * Polls a descriptor with a zero timeout, gathers the bytes that are there and hands back whole
 * lines only, so asking for lines does not stall the caller.
 */
#include "benchmark/ControlInput.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

ControlInput::ControlInput(int fd) : fd(fd), fromPipe(false), ended(false), gone(false)
{
    struct stat status;
    fromPipe = fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

std::vector<std::string> ControlInput::readLines()
{
    std::vector<std::string> lines;
    char buffer[512];
    while (!ended) {
        pollfd ready = {fd, POLLIN, 0};
        // A hang-up counts as ready too, so that read() runs and returns 0, which is how the end
        // gets noticed.
        if (poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP)))
            break;
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0) {
            // A file or /dev/null simply has no more to say; a closed pipe is a controller gone.
            ended = true;
            gone = fromPipe;
            break;
        }
        pending.append(buffer, size_t(count));
    }
    size_t start = 0;
    for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(pending.substr(start, end - start));
    // An unfinished line waits for the next call: "ab\ncd" gives "ab" and keeps "cd".
    pending.erase(0, start);
    return lines;
}
