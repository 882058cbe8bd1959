#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "LoadedMesh.h"

namespace {

struct MeshExpectation {
    const char* file;
    Ogre::Vector3 low;
    Ogre::Vector3 high;
    std::vector<std::string> materials;
    size_t vertexCount; // 0: any
    bool convex;
    Ogre::Vector3 centre;
    bool facadeFrame = false; // carries facade coordinates and tangents
};

const std::vector<std::string> buildingMaterials = {"PolygonedBuilding/Facade", "PolygonedBuilding/Walls",
                                                    "PolygonedBuilding/Floors", "PolygonedBuilding/Ceilings"};

// The polygon round tower: its facade, then each of its 16 sides' room in three parts.
std::vector<std::string> roundTowerMaterials()
{
    std::vector<std::string> materials = {buildingMaterials[0]};
    for (int side = 0; side < 16; ++side)
        materials.insert(materials.end(), buildingMaterials.begin() + 1, buildingMaterials.end());
    return materials;
}

// ManyBuildings' height is checked by its own test: it depends on the skyline.
const MeshExpectation meshTable[] = {
    {"Box.mesh", {0, 0, -1}, {1, 1, 0}, {"BaseWhite"}, 24, true, {0.5f, 0.5f, -0.5f}},
    {"Cylinder.mesh", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, {"BaseWhite"}, 0, true, {0, 0.5f, 0}},
    {"Sphere.mesh", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {"BaseWhite"}, 0, true, {0, 0, 0}},
    {"ManyBuildings.mesh", {0, 0, -31}, {31, 0, 0}, {"BaseWhite"}, 0, false, {}},
    {"PolygonedBuilding.mesh", {0, 0, -1}, {1, 3, 0}, buildingMaterials, 0, false, {}},
    {"BoxHigh.mesh", {0, 0, -1}, {1, 3, 0}, {"VantorelledBuilding"}, 24, true, {0.5f, 1.5f, -0.5f}},
    // The extended buildings: a 16-sided tower of radius 0.85716 round (1, 0, -1), a block of
    // half width 0.50167 turned 30 degrees round (0.5, 0, -0.5), a quarter ring of radii 1.6 and
    // 2.5 round (0, 0, -2), and the tower of real polygon rooms.
    {"RoundTower.mesh", {0.14284f, 0, -1.85716f}, {1.85716f, 2, -0.14284f}, {"BaseWhite"}, 0, true, {1, 1, -1}, true},
    {"TurnedBlock.mesh", {-0.18530f, 0, -1.18530f}, {1.18530f, 2, 0.18530f}, {"BaseWhite"}, 20, true, {0.5f, 1, -0.5f}, true},
    {"ArcBuilding.mesh", {-1.76777f, 0, -0.86863f}, {1.76777f, 1.5f, 0.5f}, {"BaseWhite"}, 0, false, {}, true},
    {"PolygonRoundTower.mesh", {0.14284f, 0, -1.85716f}, {1.85716f, 2, -0.14284f}, roundTowerMaterials(), 0, false,
     {}},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MeshExpectation& expectation, std::ostream* out)
{
    *out << expectation.file;
}

class GeneratedMesh : public testing::TestWithParam<MeshExpectation> {};

void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, bool checkY)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    if (checkY)
        EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_P(GeneratedMesh, HasItsBoundsMaterialsAndVertexAttributes)
{
    const MeshExpectation& expected = GetParam();
    const LoadedMesh mesh = loadGeneratedMesh(expected.file);
    EXPECT_EQ(mesh.materials, expected.materials);
    ASSERT_TRUE(mesh.everySubMeshHasNormalsAndUvs);
    EXPECT_EQ(mesh.everySubMeshHasFacadeFrame, expected.facadeFrame);
    ASSERT_FALSE(mesh.triangles.empty());
    if (expected.vertexCount != 0) {
        ASSERT_EQ(mesh.vertexCounts.size(), 1u);
        EXPECT_EQ(mesh.vertexCounts[0], expected.vertexCount);
    }
    const bool fixedHeight = std::string(expected.file) != "ManyBuildings.mesh";
    expectNear(mesh.bounds.getMinimum(), expected.low, true);
    expectNear(mesh.bounds.getMaximum(), expected.high, fixedHeight);

    // The stored bounds are the vertices' own extent, not a padded or stale box.
    Ogre::AxisAlignedBox extent;
    for (const MeshTriangle& triangle : mesh.triangles)
        for (const Ogre::Vector3& p : triangle.position)
            extent.merge(p);
    expectNear(mesh.bounds.getMinimum(), extent.getMinimum(), true);
    expectNear(mesh.bounds.getMaximum(), extent.getMaximum(), true);
}

TEST_P(GeneratedMesh, TrianglesTurnCounterClockwiseTowardsTheirNormalsAndOutwards)
{
    const MeshExpectation& expected = GetParam();
    const LoadedMesh mesh = loadGeneratedMesh(expected.file);
    int degenerate = 0;
    for (const MeshTriangle& triangle : mesh.triangles) {
        for (const Ogre::Vector3& normal : triangle.normal)
            ASSERT_NEAR(normal.length(), 1, 1e-4);
        if (area(triangle) < 1e-7f) {
            ++degenerate;
            continue;
        }
        const Ogre::Vector3 winding = faceNormal(triangle).normalisedCopy();
        const Ogre::Vector3 shading = (triangle.normal[0] + triangle.normal[1] + triangle.normal[2]).normalisedCopy();
        ASSERT_GT(winding.dotProduct(shading), 0.9f) << "triangle at " << centroid(triangle);
        if (expected.convex)
            ASSERT_GT(winding.dotProduct(centroid(triangle) - expected.centre), 0) << "triangle at " << centroid(triangle);
    }
    EXPECT_EQ(degenerate, 0);
}

// Seen from the side a face looks out of (from the room, for inner walls), u grows
// to the right and v grows downwards, as textures expect.
TEST_P(GeneratedMesh, SideTexturesRunRightAndDown)
{
    const LoadedMesh mesh = loadGeneratedMesh(GetParam().file);
    int sideTriangles = 0;
    for (const MeshTriangle& triangle : mesh.triangles) {
        const Ogre::Vector3 n = faceNormal(triangle).normalisedCopy();
        if (std::abs(n.y) > 0.3f)
            continue;
        ++sideTriangles;
        const Ogre::Vector3 up = Ogre::Vector3::UNIT_Y;
        const Ogre::Vector3 right = up.crossProduct(Ogre::Vector3(n.x, 0, n.z)).normalisedCopy();
        const Ogre::Vector3 e1 = triangle.position[1] - triangle.position[0];
        const Ogre::Vector3 e2 = triangle.position[2] - triangle.position[0];
        const float a1 = e1.dotProduct(right), b1 = e1.dotProduct(up);
        const float a2 = e2.dotProduct(right), b2 = e2.dotProduct(up);
        const float determinant = a1 * b2 - a2 * b1;
        ASSERT_GT(std::abs(determinant), 1e-9f);
        const Ogre::Vector2 d1 = triangle.uv[1] - triangle.uv[0];
        const Ogre::Vector2 d2 = triangle.uv[2] - triangle.uv[0];
        // Gradients of u and v along (right, up) on the face.
        const float uAlongRight = (d1.x * b2 - d2.x * b1) / determinant;
        const float vAlongUp = (a1 * d2.y - a2 * d1.y) / determinant;
        ASSERT_GT(uAlongRight, 0) << "triangle at " << centroid(triangle);
        ASSERT_LT(vAlongUp, 0) << "triangle at " << centroid(triangle);
    }
    EXPECT_GT(sideTriangles, 0);
}

INSTANTIATE_TEST_SUITE_P(AllMeshes, GeneratedMesh, testing::ValuesIn(meshTable),
                         [](const testing::TestParamInfo<MeshExpectation>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// The facade frame rooms that follow the facade read: on every triangle the tangent is of
// unit length and lies in the surface, facade u grows along it and v along cross(normal,
// tangent), both one per object unit, so wallFrequencies give rooms of the object grid's size.
TEST(FacadeFrame, FacadeCoordinatesRunAlongTheTangentFrameInObjectUnits)
{
    for (const MeshExpectation& expected : meshTable) {
        if (!expected.facadeFrame)
            continue;
        SCOPED_TRACE(expected.file);
        for (const MeshTriangle& triangle : loadGeneratedMesh(expected.file).triangles) {
            SCOPED_TRACE(testing::Message() << "triangle at " << centroid(triangle));
            for (int corner = 0; corner < 3; ++corner) {
                ASSERT_NEAR(triangle.tangent[corner].length(), 1, 1e-4);
                ASSERT_NEAR(triangle.tangent[corner].dotProduct(triangle.normal[corner]), 0, 1e-4);
            }
            const Ogre::Vector3 normal = (triangle.normal[0] + triangle.normal[1] + triangle.normal[2]).normalisedCopy();
            const Ogre::Vector3 tangent =
                (triangle.tangent[0] + triangle.tangent[1] + triangle.tangent[2]).normalisedCopy();
            const Ogre::Vector3 bitangent = normal.crossProduct(tangent);
            const Ogre::Vector3 e1 = triangle.position[1] - triangle.position[0];
            const Ogre::Vector3 e2 = triangle.position[2] - triangle.position[0];
            const float a1 = e1.dotProduct(tangent), b1 = e1.dotProduct(bitangent);
            const float a2 = e2.dotProduct(tangent), b2 = e2.dotProduct(bitangent);
            const float determinant = a1 * b2 - a2 * b1;
            ASSERT_GT(std::abs(determinant), 1e-9f);
            const Ogre::Vector2 d1 = triangle.facade[1] - triangle.facade[0];
            const Ogre::Vector2 d2 = triangle.facade[2] - triangle.facade[0];
            // Gradients of u and v along (tangent, bitangent) on the triangle.
            EXPECT_NEAR((d1.x * b2 - d2.x * b1) / determinant, 1, 2e-3) << "u along the tangent";
            EXPECT_NEAR((a1 * d2.x - a2 * d1.x) / determinant, 0, 2e-3) << "u along the bitangent";
            EXPECT_NEAR((d1.y * b2 - d2.y * b1) / determinant, 0, 2e-3) << "v along the tangent";
            EXPECT_NEAR((a1 * d2.y - a2 * d1.y) / determinant, 1, 2e-3) << "v along the bitangent";
        }
    }
}

// 16 x 16 one-by-one buildings at a pitch of two, of many heights between 1 and 3,
// standing on nothing.
TEST(ManyBuildings, IsASkylineOfSeparateBoxes)
{
    const LoadedMesh mesh = loadGeneratedMesh("ManyBuildings.mesh");
    std::map<std::pair<int, int>, float> roofHeight;
    for (const MeshTriangle& triangle : mesh.triangles) {
        const Ogre::Vector3 n = faceNormal(triangle).normalisedCopy();
        ASSERT_GT(n.y, -0.5f) << "a face looks down at " << centroid(triangle);
        if (n.y < 0.5f)
            continue;
        for (const Ogre::Vector3& p : triangle.position) {
            const float across = p.x / 2, along = -p.z / 2;
            // Corners sit at 2a or 2a + 1 only.
            ASSERT_NEAR(std::fmod(p.x, 2.0f) * (std::fmod(p.x, 2.0f) - 1), 0, 1e-4) << p;
            ASSERT_NEAR(std::fmod(-p.z, 2.0f) * (std::fmod(-p.z, 2.0f) - 1), 0, 1e-4) << p;
            roofHeight[{int(across), int(along)}] = p.y;
        }
    }
    ASSERT_EQ(roofHeight.size(), 256u);
    std::set<float> heights;
    for (const auto& building : roofHeight) {
        EXPECT_GE(building.second, 1.0f);
        EXPECT_LE(building.second, 3.0f);
        heights.insert(building.second);
    }
    EXPECT_GT(heights.size(), 128u);
    EXPECT_LT(*heights.begin(), 1.3f);
    EXPECT_GT(*heights.rbegin(), 2.7f);
    EXPECT_NEAR(mesh.bounds.getMaximum().y, *heights.rbegin(), 1e-5);
}

} // namespace
