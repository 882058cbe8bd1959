#include <cmath>

#include "meshes/GridFace.h"
#include "meshes/RoundTower.h"
#include "meshes/Shapes.h"
#include "common/RoomGrid.h"

// The tower x in [0, 1], y in [0, 3], z in [-1, 0] with its rooms built as real
// polygons on the same room grid the Vantorelled materials ray-cast, so the two can
// be compared side by side.
namespace {

const double roomsPerUnit = defaultRoomsPerUnit;     // along x and z
const double storeysPerUnit = defaultStoreysPerUnit; // along y
const double towerHeight = 3;
const Ogre::Vector3 unitX(1, 0, 0), unitY(0, 1, 0), unitZ(0, 0, 1);

MeshPart makeFacade()
{
    MeshPart facade{"PolygonedBuilding/Facade", {}, {}};
    const double h = towerHeight, f = roomsPerUnit, g = storeysPerUnit;
    addGridFace(facade, {Ogre::Vector3(0, 0, 0), unitX, unitY, 0, 1, 0, h, f, g, true});   // front, +z
    addGridFace(facade, {Ogre::Vector3(0, 0, -1), -unitX, unitY, -1, 0, 0, h, f, g, true}); // back, -z
    addGridFace(facade, {Ogre::Vector3(1, 0, 0), -unitZ, unitY, 0, 1, 0, h, f, g, true});  // right, +x
    addGridFace(facade, {Ogre::Vector3(0, 0, 0), unitZ, unitY, -1, 0, 0, h, f, g, true});  // left, -x
    // A flat roof in the plain wall colour above the window of a facade cell.
    addRectangle(facade, {Ogre::Vector3(0, float(h), 0), unitX, -unitZ, Ogre::Vector2(0.02f, 0.02f),
                          Ogre::Vector2(0.1f, 0), Ogre::Vector2(0, 0.1f)});
    return facade;
}

// Every wall plane is seen from the room on each side of it; the outer walls only from
// inside, with the same window openings as the facade in front of them.
MeshPart makeWalls()
{
    MeshPart walls{"PolygonedBuilding/Walls", {}, {}};
    const double h = towerHeight, f = roomsPerUnit, g = storeysPerUnit;
    for (double x : gridPlanes(1, f)) {
        const Ogre::Vector3 origin(float(x), 0, 0);
        if (x < 1)
            addGridFace(walls, {origin, -unitZ, unitY, 0, 1, 0, h, f, g, x == 0});
        if (x > 0)
            addGridFace(walls, {origin, unitZ, unitY, -1, 0, 0, h, f, g, x == 1});
    }
    for (double depth : gridPlanes(1, f)) {
        const Ogre::Vector3 origin(0, 0, float(-depth));
        if (depth < 1)
            addGridFace(walls, {origin, -unitX, unitY, -1, 0, 0, h, f, g, depth == 0});
        if (depth > 0)
            addGridFace(walls, {origin, unitX, unitY, 0, 1, 0, h, f, g, depth == 1});
    }
    return walls;
}

MeshPart makeFloorsOrCeilings(bool floors)
{
    MeshPart part{floors ? "PolygonedBuilding/Floors" : "PolygonedBuilding/Ceilings", {}, {}};
    const double f = roomsPerUnit;
    for (double y : gridPlanes(towerHeight, storeysPerUnit)) {
        const Ogre::Vector3 origin(0, float(y), 0);
        if (floors && y < towerHeight)
            addGridFace(part, {origin, unitX, -unitZ, 0, 1, 0, 1, f, f, false});
        if (!floors && y > 0)
            addGridFace(part, {origin, unitX, unitZ, 0, 1, -1, 0, f, f, false});
    }
    return part;
}

// The round tower's side i: its facade with the windows, and behind it one column of rooms,
// a box as deep as a room (walls at both ends and at the back, a floor and a ceiling per
// storey). Along the side s runs as the facade coordinate u, so cells fall where the
// rooms that follow the facade count them.
void addRoundTowerSide(MeshPart& facade, MeshPart& walls, MeshPart& floors, MeshPart& ceilings, int i)
{
    using namespace roundTower;
    const double h = height, f = roomsPerUnit, g = storeysPerUnit;
    const double depth = 1 / f;
    const Ogre::Vector3 t = sideTangent(i), n = sideNormal(i);
    const double u = i * sideWidth;
    // The point where s = 0 on the line of the side: every face of the side is measured from it.
    const Ogre::Vector3 start = corner(i) - float(u) * t;
    addGridFace(facade, {start, t, unitY, u, u + sideWidth, 0, h, f, g, true});
    const Ogre::Vector3 back = start - float(depth) * n;
    addGridFace(walls, {back, t, unitY, u, u + sideWidth, 0, h, f, g, false});
    addGridFace(walls, {corner(i), -n, unitY, 0, depth, 0, h, f, g, false});
    addGridFace(walls, {corner(i + 1) - float(depth) * n, n, unitY, 0, depth, 0, h, f, g, false});
    for (double y : gridPlanes(h, g)) {
        const Ogre::Vector3 level = start + float(y) * unitY;
        if (y < h)
            addGridFace(floors, {level, t, -n, u, u + sideWidth, 0, depth, f, f, false});
        if (y > 0)
            addGridFace(ceilings, {level, t, n, u, u + sideWidth, -depth, 0, f, f, false});
    }
}

} // namespace

// The boxes behind neighbouring sides overlap towards the corners (each is as wide as its
// side and a room deep, as the rooms that follow the facade count them), so a window may
// only show its own room: each side's room is its own three parts (walls, floors,
// ceilings, after the facade), for a picture to show one room at a time.
std::vector<MeshPart> makePolygonRoundTower()
{
    MeshPart facade{"PolygonedBuilding/Facade", {}, {}};
    std::vector<MeshPart> rooms;
    for (int i = 0; i < roundTower::sides; ++i) {
        MeshPart walls{"PolygonedBuilding/Walls", {}, {}};
        MeshPart floors{"PolygonedBuilding/Floors", {}, {}};
        MeshPart ceilings{"PolygonedBuilding/Ceilings", {}, {}};
        addRoundTowerSide(facade, walls, floors, ceilings, i);
        rooms.insert(rooms.end(), {walls, floors, ceilings});
    }
    // A flat roof in the plain wall colour, as the polygon building's.
    const auto centre = static_cast<uint32_t>(facade.vertices.size());
    const Ogre::Vector3 top(0, float(roundTower::height), 0);
    facade.vertices.push_back({roundTower::centre + top, unitY, Ogre::Vector2(0.02f, 0.02f)});
    for (int i = 0; i < roundTower::sides; ++i)
        facade.vertices.push_back({roundTower::corner(i) + top, unitY, Ogre::Vector2(0.02f, 0.02f)});
    for (uint32_t i = 0; i < uint32_t(roundTower::sides); ++i)
        facade.indices.insert(facade.indices.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % roundTower::sides});
    rooms.insert(rooms.begin(), facade);
    // Pieces measured from different sides put a shared corner a rounding apart, and the
    // rasteriser would leave a crack there: every vertex on a corner's edge takes its place.
    for (MeshPart& part : rooms) {
        for (MeshVertex& vertex : part.vertices) {
            for (int i = 0; i < roundTower::sides; ++i) {
                const Ogre::Vector3 corner = roundTower::corner(i);
                if (std::abs(vertex.position.x - corner.x) < 1e-4f && std::abs(vertex.position.z - corner.z) < 1e-4f) {
                    vertex.position.x = corner.x;
                    vertex.position.z = corner.z;
                }
            }
        }
    }
    return rooms;
}

std::vector<MeshPart> makePolygonedBuilding()
{
    return {makeFacade(), makeWalls(), makeFloorsOrCeilings(true), makeFloorsOrCeilings(false)};
}
