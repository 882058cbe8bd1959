#pragma once

#include <ostream>

#include "rooms/RoomBake.h"

// VantorelDemo --bake-room: reads the room, checks the folder, starts the engine with the
// GL render system and a hidden window of its own (no configuration dialog), bakes, and
// prints what it wrote and the seconds it took. A room or a folder it cannot use is one
// line on err. Returns the program's status: 0, or 1 when nothing was baked.
int runRoomBake(const RoomBakeRequest& request, std::ostream& out, std::ostream& err);
