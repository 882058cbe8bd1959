#include "meshes/GridFace.h"

#include <algorithm>
#include <cmath>

namespace {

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

} // namespace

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
            const bool window = face.windows && row.low <= windowBottom && row.high >= windowTop &&
                                (face.clippedWindows ? column.low < windowRight && column.high > windowLeft
                                                     : column.low <= windowLeft && column.high >= windowRight);
            if (!window) {
                addPiece(part, face, cell, {0, 1, 2, 0, 2, 3});
                continue;
            }
            auto windowCorner = [&](double s, double t) {
                return CellPoint{s, t, (column.index + s) / face.rightFrequency, (row.index + t) / face.upFrequency};
            };
            std::vector<CellPoint> ring = cell;
            const double left = std::max(windowLeft, column.low), right = std::min(windowRight, column.high);
            ring.push_back(windowCorner(left, windowBottom));
            ring.push_back(windowCorner(right, windowBottom));
            ring.push_back(windowCorner(right, windowTop));
            ring.push_back(windowCorner(left, windowTop));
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

std::vector<double> gridPlanes(double extent, double frequency)
{
    std::vector<double> planes;
    for (int k = 0; k / frequency < extent - 1e-9; ++k)
        planes.push_back(k / frequency);
    planes.push_back(extent);
    return planes;
}

