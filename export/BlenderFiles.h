#pragma once

#include <string>

// blender/rooms.py, which builds the rooms in Blender from building.glb and description.json
// beside it; its text is export/blender/rooms.py, built in.
std::string blenderRoomsScript();
