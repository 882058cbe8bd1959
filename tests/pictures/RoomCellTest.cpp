#include <gtest/gtest.h>

#include <OgreHighLevelGpuProgramManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreTechnique.h>
#include <filesystem>

#include "PictureScene.h"
#include "RoomCell.h"

namespace {

// Each pixel's room cell (its place from the middle of the picture, one cell in from a
// facade) and that cell's random number as the room programs make it, in 24 bits: red the
// highest eight. The room programs' own RoomGrid.glsl goes before it.
const char* const kHashPicture = R"(
void main()
{
    vec3 cell = vec3(floor(gl_FragCoord.xy) - vec2(320.0, 240.0), -1.0);
    uint bits = uint(roomRandom(cell, 50u) * 16777216.0);
    gl_FragColor = vec4(vec3(uvec3(bits >> 16u, (bits >> 8u) & 255u, bits & 255u)) / 255.0, 1.0);
}
)";

std::string hashMaterial()
{
    const Ogre::String group = "PictureLabels";
    Ogre::DataStreamPtr grid = Ogre::ResourceGroupManager::getSingleton().openResource(
        "RoomGrid.glsl", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    Ogre::HighLevelGpuProgramPtr program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(
        "RoomCells/Hash", group, "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    program->setSource("#version 130\n" + grid->getAsString() + kHashPicture);
    program->load();
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("RoomCells/Hash", group);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setVertexProgram("PictureLabels/Vertex");
    pass->setFragmentProgram("RoomCells/Hash");
    material->load();
    return material->getName();
}

}  // namespace

// The room cells' random numbers worked out on the CPU (RoomCell.h) against the room
// programs' own (RoomGrid.glsl), drawn cell by cell into a picture: the polygon rooms in
// each form's pictures are built from the first, the mapped rooms from the second.
TEST(RoomCells, TheirRandomNumbersAreTheRoomProgramsOwn)
{
    namespace fs = std::filesystem;
    fs::create_directories(PICTURE_OUTPUT);
    PictureScene scene(640, 480, (fs::path(PICTURE_OUTPUT) / "room_cells.log").string());
    Ogre::ManualObject quad("RoomCells/Quad");
    quad.begin(hashMaterial(), Ogre::RenderOperation::OT_TRIANGLE_LIST, "PictureLabels");
    for (const auto& [x, y] : {std::pair{-10.0f, -10.0f}, {10.0f, -10.0f}, {10.0f, 10.0f}, {-10.0f, 10.0f}}) {
        quad.position(x, y, 0.0f);
        quad.normal(0, 0, 1);
    }
    quad.quad(0, 1, 2, 3);
    quad.end();
    quad.convertToMesh("RoomCells.mesh", "PictureLabels");
    showMesh(scene.renderer, "RoomCells.mesh");
    lookAt(scene.renderer, Ogre::Vector3(0, 0, 1), Ogre::Vector3::ZERO);
    const Ogre::Image hashes = renderImage(scene.renderer);
    const int width = int(hashes.getWidth()), height = int(hashes.getHeight());
    // The off-screen target is drawn upside down (OGRE flips render textures), so the picture's
    // rows run as gl_FragCoord's do: the cell of row r is r - 240.
    size_t differing = 0;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const Ogre::ColourValue c = hashes.getColourAt(x, row, 0);
            const uint32_t drawn = uint32_t(std::lround(c.r * 255)) << 16 | uint32_t(std::lround(c.g * 255)) << 8 |
                                   uint32_t(std::lround(c.b * 255));
            const int cellY = row - 240;
            const uint32_t worked = uint32_t(roomRandom(x - 320, cellY, -1, kRoomSeedSalt) * 16777216.0f);
            if (drawn != worked && ++differing <= 5)
                ADD_FAILURE() << "cell (" << x - 320 << ", " << cellY << ", -1): drawn " << drawn << ", worked out "
                              << worked;
        }
    EXPECT_EQ(differing, 0u) << "of " << width * height << " cells";
}
