/*
 * Reads a room set from a folder, applies it, and only then sets both room materials to one room
 * per unit.
 */
#include "BakedRoomMaterials.h"

#include <Ogre.h>
#include <sstream>

#include "MaterialRenderer.h"
#include "rooms/RoomSet.h"
#include "rooms/RoomSetMaterials.h"

namespace {
const char* const kCubeMapRooms = "VT_DiffuseCube_CubeMapRooms";
const char* const kProjectedRooms = "VT_DiffuseCube_ProjectedRoomImages";

void oneRoomPerUnit(const std::string& material)
{
    parameterPass(material)->getFragmentProgramParameters()->setNamedConstant("wallFrequencies",
                                                                              Ogre::Vector3(1, 1, 1));
}
}  // namespace

BakedRoomMaterials showRoomSet(const std::string& folder)
{
    std::ostringstream messages;
    const RoomSet set = readRoomSet(folder, messages);
    applyRoomSet(set, {});
    oneRoomPerUnit(kCubeMapRooms);
    oneRoomPerUnit(kProjectedRooms);
    // The two names are the same on every call, so results differ only in the reader's messages.
    return {kCubeMapRooms, kProjectedRooms, messages.str()};
}
