#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <limits>

#include "LoadedMesh.h"

// The tower's real rooms: the grid of 2.99 rooms per unit across and 7.99 storeys per
// unit up, windows cut at s in [0.15, 0.85], t in [0.25, 0.85] of every facade cell.
namespace {

const float across = 2.99f, storeys = 7.99f;
enum Part { Facade, Walls, Floors, Ceilings };

const LoadedMesh& building()
{
    static const LoadedMesh mesh = loadGeneratedMesh("PolygonedBuilding.mesh");
    return mesh;
}

struct Hit {
    float distance = std::numeric_limits<float>::infinity();
    int subMesh = -1;
};

// What a camera at the origin sees along the ray: the nearest triangle facing it (the
// renderer culls back faces, and both sides of a wall lie in one plane).
Hit castRay(const Ogre::Vector3& origin, const Ogre::Vector3& direction)
{
    Hit nearest;
    for (const MeshTriangle& triangle : building().triangles) {
        const Ogre::Vector3 e1 = triangle.position[1] - triangle.position[0];
        const Ogre::Vector3 e2 = triangle.position[2] - triangle.position[0];
        const Ogre::Vector3 p = direction.crossProduct(e2);
        const float determinant = e1.dotProduct(p);
        if (std::abs(determinant) < 1e-12f)
            continue;
        const Ogre::Vector3 toOrigin = origin - triangle.position[0];
        const float u = toOrigin.dotProduct(p) / determinant;
        const Ogre::Vector3 q = toOrigin.crossProduct(e1);
        const float v = direction.dotProduct(q) / determinant;
        const float distance = e2.dotProduct(q) / determinant;
        if (u < 0 || v < 0 || u + v > 1 || distance <= 0 || distance >= nearest.distance)
            continue;
        if (faceNormal(triangle).dotProduct(direction) >= 0)
            continue;
        nearest = {distance, triangle.subMesh};
    }
    return nearest;
}

// A facade side: a point at cell coordinates (s, t) of cell (column, row), and the
// direction looking at it from outside.
struct Side {
    const char* name;
    Ogre::Vector3 (*pointAt)(float along, float height);
    Ogre::Vector3 inwards;
};

const Side sides[] = {
    {"front", [](float a, float h) { return Ogre::Vector3(a, h, 0); }, Ogre::Vector3(0, 0, -1)},
    {"back", [](float a, float h) { return Ogre::Vector3(a, h, -1); }, Ogre::Vector3(0, 0, 1)},
    {"right", [](float a, float h) { return Ogre::Vector3(1, h, -a); }, Ogre::Vector3(-1, 0, 0)},
    {"left", [](float a, float h) { return Ogre::Vector3(0, h, -a); }, Ogre::Vector3(1, 0, 0)},
};

struct FacadeSample {
    const char* where;
    float s, t;
    bool open;
};

const FacadeSample facadeSamples[] = {
    {"window centre", 0.5f, 0.55f, true},
    {"window corner", 0.17f, 0.27f, true},
    {"window corner", 0.83f, 0.83f, true},
    {"below the sill", 0.5f, 0.2f, false},
    {"above the lintel", 0.5f, 0.9f, false},
    {"left of the window", 0.1f, 0.55f, false},
    {"right of the window", 0.9f, 0.55f, false},
};

// Looking straight at each sample of every cell of every side, from just outside and
// from just inside: the facade (outside) and the wall behind it (inside) have the
// same openings, and through an opening one sees into the room, not out again.
TEST(PolygonedBuilding, FacadeCellsHaveWindowOpeningsSeenFromBothSides)
{
    for (const Side& side : sides) {
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 24; ++row) {
                for (const FacadeSample& sample : facadeSamples) {
                    const float a = (column + sample.s) / across;
                    const float h = (row + sample.t) / storeys;
                    const Ogre::Vector3 onFacade = side.pointAt(a, h);
                    SCOPED_TRACE(std::string(side.name) + " cell " + std::to_string(column) + "," +
                                 std::to_string(row) + " " + sample.where);
                    const Hit outside = castRay(onFacade - 0.01f * side.inwards, side.inwards);
                    const Hit inside = castRay(onFacade + 0.01f * side.inwards, -side.inwards);
                    if (!sample.open) {
                        EXPECT_EQ(outside.subMesh, Facade);
                        EXPECT_NEAR(outside.distance, 0.01f, 1e-4);
                        EXPECT_EQ(inside.subMesh, Walls);
                        EXPECT_NEAR(inside.distance, 0.01f, 1e-4);
                        continue;
                    }
                    EXPECT_EQ(outside.subMesh, Walls);
                    EXPECT_GT(outside.distance, 0.3f);
                    EXPECT_TRUE(std::isinf(inside.distance)) << "something faces the room inside the window";
                }
            }
        }
    }
}

struct Room {
    int column, storey, depth; // cell indices along x, y and -z
};

const Room rooms[] = {{0, 0, 0}, {1, 5, 1}, {2, 23, 2}, {2, 10, 0}, {0, 23, 2}, {1, 12, 1}};

// From inside any room every direction meets the room's own surface, facing it, at
// the room grid's planes (clipped to the tower).
TEST(PolygonedBuilding, EveryRoomIsClosedByItsWallsFloorAndCeiling)
{
    for (const Room& room : rooms) {
        SCOPED_TRACE("room " + std::to_string(room.column) + "," + std::to_string(room.storey) + "," +
                     std::to_string(room.depth));
        // Below the window sill, so horizontal rays meet the outer walls too.
        const Ogre::Vector3 centre((room.column + 0.5f) / across, (room.storey + 0.1f) / storeys,
                                   -(room.depth + 0.5f) / across);
        struct Look {
            Ogre::Vector3 direction;
            float plane; // coordinate of the surface along the direction's axis
            int part;
        };
        const Look looks[] = {
            {{1, 0, 0}, std::min((room.column + 1) / across, 1.0f), Walls},
            {{-1, 0, 0}, room.column / across, Walls},
            {{0, 0, -1}, -std::min((room.depth + 1) / across, 1.0f), Walls},
            {{0, 0, 1}, -room.depth / across, Walls},
            {{0, 1, 0}, std::min((room.storey + 1) / storeys, 3.0f), Ceilings},
            {{0, -1, 0}, room.storey / storeys, Floors},
        };
        for (const Look& look : looks) {
            const Hit hit = castRay(centre, look.direction);
            const Ogre::Vector3 axis(std::abs(look.direction.x), std::abs(look.direction.y), std::abs(look.direction.z));
            const float expected = std::abs(look.plane - centre.dotProduct(axis));
            EXPECT_EQ(hit.subMesh, look.part) << "looking " << look.direction;
            EXPECT_NEAR(hit.distance, expected, 1e-4) << "looking " << look.direction;
        }
    }
}

TEST(PolygonedBuilding, RoofClosesTheTowerFromAbove)
{
    for (float x : {0.1f, 0.5f, 0.93f}) {
        const Hit hit = castRay(Ogre::Vector3(x, 4, -x), Ogre::Vector3(0, -1, 0));
        EXPECT_EQ(hit.subMesh, Facade);
        EXPECT_NEAR(hit.distance, 1, 1e-4);
    }
}

// Facade texture coordinates restart in every cell: u = s, v = 1 - t.
TEST(PolygonedBuilding, FacadeTextureTilesOncePerRoom)
{
    int checked = 0;
    for (const MeshTriangle& triangle : building().triangles) {
        if (triangle.subMesh != Facade || std::abs(faceNormal(triangle).normalisedCopy().z - 1) > 1e-4f)
            continue;
        for (int corner = 0; corner < 3; ++corner) {
            const Ogre::Vector3& p = triangle.position[corner];
            const Ogre::Vector2& uv = triangle.uv[corner];
            // A corner on a cell edge belongs to the cell the triangle lies in.
            const Ogre::Vector3 middle = centroid(triangle);
            const float s = p.x * across - std::floor(middle.x * across);
            const float t = p.y * storeys - std::floor(middle.y * storeys);
            ASSERT_NEAR(uv.x, s, 1e-3) << p;
            ASSERT_NEAR(uv.y, 1 - t, 1e-3) << p;
            ++checked;
        }
    }
    // Three corners of each of the eight triangles framing the front's 3 x 24 windows.
    EXPECT_EQ(checked, 3 * 24 * 8 * 3);
}

// Pieces of one surface meet exactly: no two corners a rounding apart, and, within a
// plane, no corner in the middle of another triangle's edge. Either leaves pixel cracks
// where the rasteriser shows what lies behind (a ceiling through the facade).
TEST(PolygonedBuilding, SurfacesAreWatertight)
{
    auto lower = [](const Ogre::Vector3& a, const Ogre::Vector3& b) {
        return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
    };
    for (int part : {Facade, Walls, Floors, Ceilings}) {
        SCOPED_TRACE(building().materials[part]);
        std::vector<Ogre::Vector3> corners;
        // Triangles by plane: the axis of the normal and the coordinate along it, rounded.
        std::map<std::pair<int, long>, std::vector<const MeshTriangle*>> planes;
        for (const MeshTriangle& triangle : building().triangles) {
            if (triangle.subMesh != part)
                continue;
            const Ogre::Vector3 normal = faceNormal(triangle).normalisedCopy();
            const int axis = std::abs(normal.x) > 0.5f ? 0 : (std::abs(normal.y) > 0.5f ? 1 : 2);
            planes[{axis, std::lround(triangle.position[0][axis] * 1e4f)}].push_back(&triangle);
            corners.insert(corners.end(), triangle.position, triangle.position + 3);
        }
        std::sort(corners.begin(), corners.end(), lower);
        corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
        int nearlyEqual = 0;
        for (size_t i = 0; i < corners.size(); ++i)
            for (size_t j = i + 1; j < corners.size() && corners[j].x - corners[i].x < 1e-5f; ++j)
                nearlyEqual += corners[i].squaredDistance(corners[j]) < 1e-10f;
        EXPECT_EQ(nearlyEqual, 0) << "pairs of corners less than 1e-5 apart";

        int onEdges = 0;
        for (const auto& plane : planes) {
            std::vector<Ogre::Vector3> planeCorners;
            for (const MeshTriangle* triangle : plane.second)
                planeCorners.insert(planeCorners.end(), triangle->position, triangle->position + 3);
            std::sort(planeCorners.begin(), planeCorners.end(), lower);
            planeCorners.erase(std::unique(planeCorners.begin(), planeCorners.end()), planeCorners.end());
            for (const MeshTriangle* triangle : plane.second) {
                for (int i = 0; i < 3; ++i) {
                    const Ogre::Vector3 from = triangle->position[i];
                    const Ogre::Vector3 along = triangle->position[(i + 1) % 3] - from;
                    const float length = along.length();
                    for (const Ogre::Vector3& corner : planeCorners) {
                        const float t = (corner - from).dotProduct(along) / (length * length);
                        if (t * length < 1e-5f || (1 - t) * length < 1e-5f)
                            continue;
                        onEdges += (from + t * along).squaredDistance(corner) < 1e-12f;
                    }
                }
            }
        }
        EXPECT_EQ(onEdges, 0) << "corners in the middle of an edge (T-junctions)";
    }
}

} // namespace
