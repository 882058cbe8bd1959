#include <iostream>

#include "commands/Commands.h"
#include "rooms/RoomBakeCommand.h"

// --bake-room FILE OUTDIR: a 3D room baked into a room set, without a window.
int runBake(ProgramOptions& options)
{
    return runRoomBake(*options.bakeRoom, std::cout, std::cerr);
}
