#include <cmath>

#include "meshes/RoundTower.h"
#include "meshes/Shapes.h"

// The tower x in [0, 1], y in [0, 3], z in [-1, 0] with its rooms built as real
// polygons on the same room grid the Vantorelled materials ray-cast, so the two can
// be compared side by side.
namespace {

const double roomsPerUnit = 2.99;   // along x and z
const double storeysPerUnit = 7.99; // along y
const double towerHeight = 3;
// The window of every facade cell, in cell coordinates (t from floor to ceiling).
const double windowLeft = 0.15, windowRight = 0.85, windowBottom = 0.25, windowTop = 0.85;

// A plane of the room grid seen from one side: point = origin + s * right + t * up,
// with s in [sBegin, sEnd], t in [tBegin, tEnd] and cells at multiples of 1/frequency.
struct GridFace {
    Ogre::Vector3 origin;
    Ogre::Vector3 right;
    Ogre::Vector3 up;
    double sBegin, sEnd;
    double tBegin, tEnd;
    double rightFrequency, upFrequency;
    bool windows;
};

// The cells of [begin, end] on a grid of the given frequency: index, the clipped extent
// in cell coordinates (0..1 for a whole cell) and, in face units, the two borders.
struct GridCell {
    int index;
    double low, high;
    double lowLine, highLine;
};

std::vector<GridCell> gridCells(double begin, double end, double frequency)
{
    std::vector<GridCell> cells;
    for (int k = int(std::floor(begin * frequency)); k / frequency < end - 1e-9; ++k) {
        const double lowLine = std::max(k / frequency, begin);
        const double highLine = std::min((k + 1) / frequency, end);
        cells.push_back({k, lowLine * frequency - k, highLine * frequency - k, lowLine, highLine});
    }
    return cells;
}

// A point of a cell: in cell coordinates (for the texture) and in face units.
struct CellPoint {
    double s, t;          // cell coordinates
    double sLine, tLine;  // face units
};

// Adds the corners and the triangles between them (indices into corners), one texture
// repeat per cell: u = s, v = 1 - t. Corners are placed from their face units alone, so
// pieces meeting at a corner put it at exactly the same point.
void addPiece(MeshPart& part, const GridFace& face, const std::vector<CellPoint>& corners,
              const std::vector<uint32_t>& triangles)
{
    const Ogre::Vector3 normal = face.right.crossProduct(face.up);
    const auto first = static_cast<uint32_t>(part.vertices.size());
    for (const CellPoint& corner : corners) {
        MeshVertex vertex;
        vertex.position = face.origin + float(corner.sLine) * face.right + float(corner.tLine) * face.up;
        vertex.normal = normal;
        vertex.uv = Ogre::Vector2(float(corner.s), float(1 - corner.t));
        part.vertices.push_back(vertex);
    }
    for (uint32_t index : triangles)
        part.indices.push_back(first + index);
}

// A whole cell is one rectangle. A cell with a window is the ring around the opening:
// from each side of the cell a trapezoid to the same side of the window, two triangles
// each. Every triangle meets its neighbours along whole edges, so no corner lies in the
// middle of another triangle's edge, where the rasteriser could leave a crack.
void addGridFace(MeshPart& part, const GridFace& face)
{
    for (const GridCell& row : gridCells(face.tBegin, face.tEnd, face.upFrequency)) {
        for (const GridCell& column : gridCells(face.sBegin, face.sEnd, face.rightFrequency)) {
            const std::vector<CellPoint> cell = {{column.low, row.low, column.lowLine, row.lowLine},
                                                 {column.high, row.low, column.highLine, row.lowLine},
                                                 {column.high, row.high, column.highLine, row.highLine},
                                                 {column.low, row.high, column.lowLine, row.highLine}};
            const bool window = face.windows && column.low <= windowLeft && column.high >= windowRight &&
                                row.low <= windowBottom && row.high >= windowTop;
            if (!window) {
                addPiece(part, face, cell, {0, 1, 2, 0, 2, 3});
                continue;
            }
            auto windowCorner = [&](double s, double t) {
                return CellPoint{s, t, (column.index + s) / face.rightFrequency, (row.index + t) / face.upFrequency};
            };
            std::vector<CellPoint> ring = cell;
            ring.push_back(windowCorner(windowLeft, windowBottom));
            ring.push_back(windowCorner(windowRight, windowBottom));
            ring.push_back(windowCorner(windowRight, windowTop));
            ring.push_back(windowCorner(windowLeft, windowTop));
            std::vector<uint32_t> triangles;
            for (uint32_t side = 0; side < 4; ++side) {
                const uint32_t next = (side + 1) % 4;
                for (uint32_t index : {side, next, 4 + next, side, 4 + next, 4 + side})
                    triangles.push_back(index);
            }
            addPiece(part, face, ring, triangles);
        }
    }
}

// Grid planes from 0 to extent inclusive: the room planes inside and both outer sides.
std::vector<double> gridPlanes(double extent, double frequency)
{
    std::vector<double> planes;
    for (int k = 0; k / frequency < extent - 1e-9; ++k)
        planes.push_back(k / frequency);
    planes.push_back(extent);
    return planes;
}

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
