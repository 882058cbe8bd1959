#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

// What the children that read a user's files (a model, a set of pictures) share: their
// limits from the environment, the memory they may take, and writing their answer.

// The child's exit status when an allocation meets the memory limit.
const int childOutOfMemory = 63;

// A positive number from the environment variable `name`, or `fallback` (with a line on
// `errors` when the variable holds something else).
double limitFromEnvironment(const char* name, double fallback, std::ostream& errors);

// A limit as the lines that name it print it ("120", "0.5").
std::string limitText(double value);

// Resident memory of /proc/<process> ("self" or a pid), in MB.
double residentMegabytes(const std::string& process);

// In the child: an allocation past `megabytes` more than it holds now ends it with
// childOutOfMemory, and a write to a closed pipe ends it as it would any program.
void holdChildMemory(double megabytes);

// All of it, through interrupted writes; false when the pipe is gone.
bool writeAll(int fd, const void* data, std::size_t size);

// In the parent: all of it from the child's pipe, calling watch() (which throws when a
// limit is met) at least every 10 ms while it waits; false when the child has ended first.
bool readWatched(int fd, void* data, std::size_t size, const std::function<void()>& watch);
