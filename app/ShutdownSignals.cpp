#include "app/ShutdownSignals.h"

#include <csignal>
#include <cstdlib>
#include <signal.h>
#include <unistd.h>

#include "viewer/ViewerFrameListener.h"

namespace {
volatile sig_atomic_t insideRenderLoop = 0;
volatile sig_atomic_t errorBoxGroup = 0;

// Only async-signal-safe calls here: an atomic store, kill, _exit, raise.
void onShutdownSignal(int signalNumber)
{
    if (insideRenderLoop) {
        ViewerFrameListener::requestStop();
        return;
    }
    if (errorBoxGroup) {
        // The failure has been reported; the box must not outlive the program.
        kill(-pid_t(errorBoxGroup), SIGKILL);
        _exit(EXIT_FAILURE);
    }
    // Dies of the signal, as a caller expects; the X connections close with the process.
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}
}

void installShutdownSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

RenderLoopSignalScope::RenderLoopSignalScope()
{
    insideRenderLoop = 1;
}

RenderLoopSignalScope::~RenderLoopSignalScope()
{
    insideRenderLoop = 0;
}

void setErrorBoxGroup(pid_t group)
{
    errorBoxGroup = group;
}
