#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "rooms/RoomModel.h"

// A 3D room baked into a room set: its six cube-map faces from its middle, and its
// picture from the camera the pre-projected form assumes, with that camera's depth.
struct RoomBakeRequest {
    std::string modelFile;
    std::string outputFolder;
    std::optional<RoomBox> box; // default: the model's bounds
    int faceSize = 512;
    // The back wall takes the middle half of the picture (at depth 1) and all of a cube
    // face: the picture is twice the faces' size, so the two forms hold it equally finely.
    int pictureSize() const { return 2 * faceSize; }
    // The picture camera: the room's depth over the camera's distance in front of the window.
    float depth = 1;
};

struct BakedRoom {
    std::string name;
    std::vector<std::string> files; // as written, in the output folder
    std::string lighting;
};

// The folder is made if it is missing, and proven writable by a file written and
// removed. Throws RoomBakeError with the cause.
void checkWritableFolder(const std::string& folder);

// Renders the room (read with importRoomModel from request.modelFile) with the running
// engine (a root with a render system and a window) and writes each file under a temporary
// name first, then renames it; rooms.json gains the room, keeping the other rooms of a
// set it already describes. Throws RoomBakeError.
BakedRoom bakeRoom(RoomModel room, const RoomBakeRequest& request);
