#pragma once

// Lets Ctrl+C and SIGTERM end the render loop like a closed window does, so a
// running benchmark is torn down and its results reach the log.
void installShutdownSignalHandlers();
