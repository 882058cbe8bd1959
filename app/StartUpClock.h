#pragma once

#include <string>
#include <vector>

// Seconds since the process was started (by the kernel's count, so the loading of the
// engine's libraries before main is in them), for the start-up line of the log.
double secondsSinceProcessStart();

// Where a program run's start went, part by part: each mark closes the part since the
// one before. The line lists the parts, then where the last one ended.
class StartUpParts {
public:
    void mark(const std::string& part);
    std::string line() const;
    bool empty() const { return parts.empty(); }

private:
    struct Part {
        std::string name;
        double endsAt;
    };
    std::vector<Part> parts;
};
