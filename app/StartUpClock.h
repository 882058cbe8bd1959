#pragma once

#include <string>
#include <vector>

// Where a program run's start went, part by part, from the process's start by the kernel's
// count (so the loading of the engine's libraries before main is in the first part): each
// mark closes the part since the one before. The line lists the parts, then where the last
// one ended.
class StartUpParts {
public:
    void mark(const std::string& part);
    std::string line() const;

private:
    struct Part {
        std::string name;
        double endsAt; // seconds since the process started
    };
    std::vector<Part> parts;
};
