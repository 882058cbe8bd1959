#pragma once

#include <string>
#include <vector>

// Lines a controlling process writes to the program's standard input, read without
// waiting. When that input is a pipe, its closing means the controller has gone.
class ControlInput {
public:
    explicit ControlInput(int fd);

    // The complete lines that arrived since the last call.
    std::vector<std::string> readLines();
    // True once the pipe from the controller has closed.
    bool controllerGone() const { return gone; }

private:
    int fd;
    bool fromPipe;
    bool ended;
    bool gone;
    std::string pending;
};
