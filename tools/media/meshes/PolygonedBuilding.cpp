#include <cmath>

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

// The cells of [begin, end] on a grid of the given frequency: index and the clipped
// extent in cell coordinates (0..1 for a whole cell).
struct GridCell {
    int index;
    double low, high;
};

std::vector<GridCell> gridCells(double begin, double end, double frequency)
{
    std::vector<GridCell> cells;
    for (int k = int(std::floor(begin * frequency)); k / frequency < end - 1e-9; ++k) {
        const double low = std::max(k / frequency, begin) * frequency - k;
        const double high = std::min((k + 1) / frequency, end) * frequency - k;
        cells.push_back({k, low, high});
    }
    return cells;
}

// One texture repeat per cell: u = s, v = 1 - t.
void addCellPiece(MeshPart& part, const GridFace& face, const GridCell& column, const GridCell& row, double s0,
                  double s1, double t0, double t1)
{
    const double s = (column.index + s0) / face.rightFrequency;
    const double t = (row.index + t0) / face.upFrequency;
    const float width = float((s1 - s0) / face.rightFrequency);
    const float height = float((t1 - t0) / face.upFrequency);
    addRectangle(part, {face.origin + float(s) * face.right + float(t) * face.up, width * face.right,
                        height * face.up, Ogre::Vector2(float(s0), float(1 - t0)), Ogre::Vector2(float(s1 - s0), 0),
                        Ogre::Vector2(0, float(t0 - t1))});
}

void addGridFace(MeshPart& part, const GridFace& face)
{
    for (const GridCell& row : gridCells(face.tBegin, face.tEnd, face.upFrequency)) {
        for (const GridCell& column : gridCells(face.sBegin, face.sEnd, face.rightFrequency)) {
            const bool windowFits = column.low <= windowLeft && column.high >= windowRight &&
                                    row.low <= windowBottom && row.high >= windowTop;
            if (!face.windows || !windowFits) {
                addCellPiece(part, face, column, row, column.low, column.high, row.low, row.high);
                continue;
            }
            // The wall around the window opening: a strip below, one above and two beside it.
            addCellPiece(part, face, column, row, column.low, column.high, row.low, windowBottom);
            addCellPiece(part, face, column, row, column.low, column.high, windowTop, row.high);
            addCellPiece(part, face, column, row, column.low, windowLeft, windowBottom, windowTop);
            addCellPiece(part, face, column, row, windowRight, column.high, windowBottom, windowTop);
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

} // namespace

std::vector<MeshPart> makePolygonedBuilding()
{
    return {makeFacade(), makeWalls(), makeFloorsOrCeilings(true), makeFloorsOrCeilings(false)};
}
