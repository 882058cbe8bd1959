#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A file of measured results, written as the run goes. The first write that fails is
// told on stderr with the file's name and the cause, and kept for the program's exit
// status and the overlay; the file writes nothing more after it.
class ResultFile {
public:
    explicit ResultFile(const std::string& path);
    ~ResultFile();
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void write(const std::string& text);
    void flush();
    bool failed() const { return !file; }

private:
    void fail(int error);

    std::string path;
    std::FILE* file;
};

// Every failure of this process, as "Frames.csv: No space left on device".
const std::vector<std::string>& resultWriteFailures();
