#pragma once

namespace Ogre {
class Root;
}

// The engine's render loop with frame times from a steady microsecond clock. The
// engine's own loop hands its listeners times in whole milliseconds, which at 100 fps
// is a tenth of a frame: too coarse for the benchmark's frame times and percentiles.
// Ends as the engine's loop does: a listener returns false or the end is queued.
void runRenderLoop(Ogre::Root& root);
