#include "benchmark/ShutdownSignals.h"

#include <csignal>

#include "viewer/ViewerFrameListener.h"

namespace {
// Only sets a flag: the viewer listener's next frame start ends the loop.
void requestShutdown(int)
{
    ViewerFrameListener::requestStop();
}
}

void installShutdownSignalHandlers()
{
    std::signal(SIGINT, requestShutdown);
    std::signal(SIGTERM, requestShutdown);
}
