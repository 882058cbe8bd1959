/*
 * Makes a mesh of a box with a window hole in its front face and a room of real polygons behind
 * it. makePolygonRoomMesh first draws the box's outside with addFacade, then the room's surfaces
 * with addRoomSurfaces, into one ManualObject that it converts to a mesh. Before that,
 * withoutWindowWall takes from a copy of the room the triangles that would close the window. It
 * needs a running Ogre::Root with a scene manager.
 */
#include "PolygonRoom.h"

#include <Ogre.h>

namespace {
// The facade map's window in a cell: across from 0.15 to 0.85, up from 0.25 to 0.85
// (media/generators/meshes/PolygonedBuilding.cpp draws the same opening).
const float kWindowLeft = 0.15f, kWindowRight = 0.85f, kWindowBottom = 0.25f, kWindowTop = 0.85f;
const char* const kFacadeMaterial = "PolygonRoom/Facade";

// Adds four vertices of its own with one shared normal, so faces that meet at an edge stay flat.
// The corners run counter-clockwise as seen from the side along x up points to, which makes that
// the front.
void quad(Ogre::ManualObject& object, const Ogre::Vector3& origin, const Ogre::Vector3& along, const Ogre::Vector3& up)
{
    const Ogre::Vector3 normal = along.crossProduct(up).normalisedCopy();
    const Ogre::uint32 first = object.getCurrentVertexCount();
    for (const Ogre::Vector3& p : {origin, origin + along, origin + along + up, origin + up}) {
        object.position(p);
        object.normal(normal);
    }
    object.quad(first, first + 1, first + 2, first + 3);
}

void addFacade(Ogre::ManualObject& object)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // The material outlives a single mesh, and creating the same name twice would throw, so later
    // meshes reuse it.
    if (!materials.resourceExists(kFacadeMaterial, Ogre::RGN_DEFAULT)) {
        Ogre::MaterialPtr facade = materials.create(kFacadeMaterial, Ogre::RGN_DEFAULT);
        facade->setLightingEnabled(false);
        // LBX_SOURCE1 with a manual source passes on the given colour alone, so the facade is one
        // flat colour without light.
        facade->getTechnique(0)->getPass(0)->createTextureUnitState()->setColourOperationEx(
            Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, Ogre::ColourValue(0.55f, 0.5f, 0.45f));
    }
    // A hair outside the room's own walls, so none of them shows through the facade; the
    // front face at the glass, z = 0.
    const float out = 0.002f, low = -out, high = 1 + out, size = high - low;
    const Ogre::Vector3 x = Ogre::Vector3::UNIT_X, y = Ogre::Vector3::UNIT_Y, z = Ogre::Vector3::UNIT_Z;
    object.begin(kFacadeMaterial, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    // The front face round its window, facing +z.
    const float window = kWindowTop - kWindowBottom;
    // Two strips take the full width below and above the window. The two beside it fill only the
    // window's height, so none of the four overlap.
    quad(object, Ogre::Vector3(low, low, 0), x * size, y * (kWindowBottom - low));
    quad(object, Ogre::Vector3(low, kWindowTop, 0), x * size, y * (high - kWindowTop));
    quad(object, Ogre::Vector3(low, kWindowBottom, 0), x * (kWindowLeft - low), y * window);
    quad(object, Ogre::Vector3(kWindowRight, kWindowBottom, 0), x * (high - kWindowRight), y * window);
    // The other five faces, whole, facing out.
    const float depth = 1 + out;
    quad(object, Ogre::Vector3(high, low, -depth), -x * size, y * size);
    quad(object, Ogre::Vector3(high, low, 0), -z * depth, y * size);
    quad(object, Ogre::Vector3(low, low, -depth), z * depth, y * size);
    quad(object, Ogre::Vector3(low, high, 0), x * size, -z * depth);
    quad(object, Ogre::Vector3(low, low, -depth), x * size, z * depth);
    object.end();
}

// The room without the triangles that lie on its window wall after placement.
RoomModel withoutWindowWall(RoomModel room, bool mirrorZ)
{
    // A room turned over in z has its low z end at the glass after placement, so there the wall to
    // drop is the one at low.z.
    const float glass = mirrorZ ? room.box.low.z : room.box.high.z;
    // A hundredth of the room's depth: for a room 5 deep, 0.05.
    const float near = 0.01f * room.box.size().z;
    BuildingGeometry& g = room.model.geometry;
    std::vector<std::uint32_t> kept;
    for (SurfacePart& surface : room.model.surfaces) {
        const size_t first = kept.size();
        for (size_t i = surface.firstIndex; i < surface.firstIndex + surface.indexCount; i += 3) {
            // A triangle goes only if all three corners lie on the glass. A floor triangle with
            // two corners there stays.
            bool onGlass = true;
            for (size_t c = 0; c < 3; ++c)
                onGlass = onGlass && std::abs(g.positions[g.indices[i + c]].z - glass) < near;
            if (!onGlass)
                kept.insert(kept.end(), g.indices.begin() + long(i), g.indices.begin() + long(i + 3));
        }
        // Each surface's range now points into kept. The old index list is still read for the
        // surfaces to come, so it is replaced only after the loop.
        surface.firstIndex = first;
        surface.indexCount = kept.size() - first;
    }
    g.indices = kept;
    return room;
}
}  // namespace

std::string makePolygonRoomMesh(const RoomModel& room, bool mirrorX, bool mirrorZ)
{
    // The counter gives each mesh a name of its own within the run, from PolygonRoom0.mesh on.
    static int made = 0;
    const std::string name = "PolygonRoom" + std::to_string(made++) + ".mesh";
    Ogre::SceneManager* scene = Ogre::Root::getSingleton().getSceneManagers().begin()->second;
    Ogre::ManualObject* object = scene->createManualObject();
    addFacade(*object);
    // The target box has the facade's front at z = 0 and reaches back to -1, so the room fills it.
    const RoomPlacement placement{{Ogre::Vector3(0, 0, -1), Ogre::Vector3(1, 1, 0)}, mirrorX, mirrorZ};
    addRoomSurfaces(*object, withoutWindowWall(room, mirrorZ), placement, name + "/Room");
    object->convertToMesh(name);
    // The mesh holds its own copy of the geometry, so the object it was built from can go.
    scene->destroyManualObject(object);
    return name;
}
