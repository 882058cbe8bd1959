/*
 * Wraps a C stream so that its first error closes it and is recorded once in a list for the whole
 * process. A null stream is the mark of failure, and later calls then do nothing.
 */
#include "benchmark/ResultFile.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {
std::vector<std::string>& failures()
{
    // Never destroyed: a file kept until the process ends may still fail as it closes.
    static std::vector<std::string>* all = new std::vector<std::string>();
    return *all;
}
}

const std::vector<std::string>& resultWriteFailures()
{
    return failures();
}

ResultFile::ResultFile(const std::string& path) : path(path), file(std::fopen(path.c_str(), "w"))
{
    if (!file)
        fail(errno);
}

ResultFile::~ResultFile()
{
    if (file && std::fclose(file) != 0) {
        // fclose() gives up the stream even when it reports an error, so the pointer is cleared
        // before fail() could close it again.
        file = nullptr;
        fail(errno);
    }
}

void ResultFile::print(const char* format, ...)
{
    if (!file)
        return;
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(file, format, arguments);
    va_end(arguments);
    if (written < 0)
        fail(errno);
}

void ResultFile::write(const std::string& text)
{
    if (file && std::fwrite(text.data(), 1, text.size(), file) != text.size())
        fail(errno);
}

void ResultFile::flush()
{
    // Buffered writes to a full disk fail only here.
    if (file && std::fflush(file) != 0)
        fail(errno);
}

// The error number comes in as an argument because the fclose() below may overwrite errno before
// the message is made.
void ResultFile::fail(int error)
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    const std::string failure = path + ": " + std::strerror(error);
    std::fprintf(stderr, "VantorelDemo: could not write %s\n", failure.c_str());
    failures().push_back(failure);
}
