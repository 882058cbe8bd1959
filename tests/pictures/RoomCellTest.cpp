#include <gtest/gtest.h>

#include <OgreHighLevelGpuProgramManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreTechnique.h>
#include <filesystem>
#include <functional>

#include "PictureScene.h"
#include "RoomCell.h"

namespace {

namespace fs = std::filesystem;

// Each pixel is a room cell (its place from the middle of the picture, one cell in from a
// facade), coloured by what the room programs' own RoomGrid.glsl, which goes before it,
// makes of that cell.
const char* const kCellOfPixel = R"(
vec3 pixelCell()
{
    return vec3(floor(gl_FragCoord.xy) - vec2(320.0, 240.0), -1.0);
}
)";

// The cell's random number in 24 bits, red the highest eight.
const char* const kHashPicture = R"(
void main()
{
    uint bits = uint(roomRandom(pixelCell(), 50u) * 16777216.0);
    gl_FragColor = vec4(vec3(uvec3(bits >> 16u, (bits >> 8u) & 255u, bits & 255u)) / 255.0, 1.0);
}
)";

// The variant each surface picks, red the wall's, green the floor's, blue the ceiling's, in
// steps of 64.
const char* const kVariantPicture = R"(
void main()
{
    vec3 cell = pixelCell();
    vec3 picked = vec3(variantTile(cell, 0.0).x, variantTile(cell, 1.0).x, variantTile(cell, 2.0).x);
    gl_FragColor = vec4(picked * 64.0 / 255.0, 1.0);
}
)";

std::string cellMaterial(const std::string& name, const char* picture)
{
    const Ogre::String group = "PictureLabels";
    Ogre::DataStreamPtr grid = Ogre::ResourceGroupManager::getSingleton().openResource(
        "RoomGrid.glsl", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    Ogre::HighLevelGpuProgramPtr program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(
        name, group, "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    program->setSource("#version 130\n" + grid->getAsString() + kCellOfPixel + picture);
    program->load();
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, group);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setVertexProgram("PictureLabels/Vertex");
    pass->setFragmentProgram(name);
    material->load();
    return material->getName();
}

// What the room programs draw for each cell, against what worked(cell x, cell y, colour)
// makes of it on the CPU: the cells that differ, the first five reported.
size_t differingCells(const std::string& name, const char* picture,
                      const std::function<bool(int, int, const Ogre::ColourValue&)>& agrees)
{
    fs::create_directories(PICTURE_OUTPUT);
    PictureScene scene(640, 480, (fs::path(PICTURE_OUTPUT) / (name + ".log")).string());
    const std::string material = cellMaterial("RoomCells/" + name, picture);
    Ogre::ManualObject quad("RoomCells/Quad");
    quad.begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST, "PictureLabels");
    for (const auto& [x, y] : {std::pair{-10.0f, -10.0f}, {10.0f, -10.0f}, {10.0f, 10.0f}, {-10.0f, 10.0f}}) {
        quad.position(x, y, 0.0f);
        quad.normal(0, 0, 1);
    }
    quad.quad(0, 1, 2, 3);
    quad.end();
    quad.convertToMesh("RoomCells/" + name + ".mesh", "PictureLabels");
    showMesh(scene.renderer, "RoomCells/" + name + ".mesh");
    lookAt(scene.renderer, Ogre::Vector3(0, 0, 1), Ogre::Vector3::ZERO);
    const Ogre::Image drawn = renderImage(scene.renderer);
    // The off-screen target is drawn upside down (OGRE flips render textures), so the picture's
    // rows run as gl_FragCoord's do: the cell of row r is r - 240.
    size_t differing = 0;
    for (int row = 0; row < int(drawn.getHeight()); ++row)
        for (int x = 0; x < int(drawn.getWidth()); ++x) {
            const Ogre::ColourValue c = drawn.getColourAt(x, row, 0);
            if (!agrees(x - 320, row - 240, c) && ++differing <= 5)
                ADD_FAILURE() << "cell (" << x - 320 << ", " << row - 240 << ", -1): drawn " << c;
        }
    return differing;
}

int byte(float channel)
{
    return int(std::lround(channel * 255));
}

}  // namespace

// The room cells' random numbers and the texture-randomised rooms' picks worked out on the
// CPU (RoomCell.h) against the room programs' own (RoomGrid.glsl), drawn cell by cell into a
// picture: the polygon rooms in each form's pictures are built from the first, the mapped
// rooms from the second.
TEST(RoomCells, TheirRandomNumbersAreTheRoomProgramsOwn)
{
    const size_t differing = differingCells("Hash", kHashPicture, [](int x, int y, const Ogre::ColourValue& c) {
        const uint32_t drawn = uint32_t(byte(c.r)) << 16 | uint32_t(byte(c.g)) << 8 | uint32_t(byte(c.b));
        return drawn == uint32_t(roomRandom(x, y, -1, kRoomSeedSalt) * 16777216.0f);
    });
    EXPECT_EQ(differing, 0u) << "of 307200 cells";
}

TEST(RoomCells, TheirVariantTilesAreTheRoomProgramsOwn)
{
    size_t picks[kVariants] = {};
    const size_t differing = differingCells("Variants", kVariantPicture, [&](int x, int y, const Ogre::ColourValue& c) {
        bool agrees = true;
        for (const auto& [surface, channel] :
             {std::pair{RoomSurface::wall, c.r}, {RoomSurface::floor, c.g}, {RoomSurface::ceiling, c.b}}) {
            const int worked = variantTile(x, y, -1, surface);
            agrees = agrees && byte(channel) == worked * 64;
            ++picks[worked];
        }
        return agrees;
    });
    EXPECT_EQ(differing, 0u) << "of 307200 cells";
    for (int v = 0; v < kVariants; ++v)
        EXPECT_GT(picks[v], 3 * 307200u / kVariants / 2) << "variant " << v;
}
