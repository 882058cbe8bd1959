#pragma once

#include <string>
#include <nlohmann/json.hpp>

// blender/rooms.py, which builds the rooms in Blender from building.glb and description.json
// beside it; its text is export/blender/rooms.py, built in.
std::string blenderRoomsScript();

// What Blender needs beyond the general conventions, for description.json.
nlohmann::json blenderConventions();
