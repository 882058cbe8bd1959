#pragma once

#include <sys/types.h>

// Ctrl+C (SIGINT) and SIGTERM end the program at every stage. Inside the render loop
// they end the loop like a closed window does, so tear-down runs and a running
// benchmark logs its results. Anywhere else (the configuration dialog, resource
// loading, the error box) nothing would read that request, so the process ends at once.
void installShutdownSignalHandlers();

// Marks the render loop for the handlers while it exists.
class RenderLoopSignalScope {
public:
    RenderLoopSignalScope();
    ~RenderLoopSignalScope();
    RenderLoopSignalScope(const RenderLoopSignalScope&) = delete;
    RenderLoopSignalScope& operator=(const RenderLoopSignalScope&) = delete;
};

// The process group of the error box's process, 0 when there is none. A signal
// while the box is up ends that group and then the program with status 1.
void setErrorBoxGroup(pid_t group);
