#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "PictureScene.h"
#include "common/RoomGrid.h"

// The texture-randomised rooms that follow the facade, on the round tower: every window is a
// room of its own, whose wall, floor and ceiling each show one variant of the atlas, and
// neighbouring rooms pick different ones. Which variant a pixel shows is told by four renders
// with atlases made here, each lighting one variant's tiles alone (wall red, floor green,
// ceiling blue): the real pictures are too alike to say which variant shows where.
namespace {

namespace fs = std::filesystem;

const fs::path kOutputDir = PICTURE_OUTPUT;
const std::string kForm = "VT_DiffuseCube_VariationTexturedRooms_FollowingFacade";
const std::string kObjectSpaceForm = "VT_DiffuseCube_VariationTexturedRooms";
const int kVariants = 4, kSurfaces = 3;
// A window's surface counts when this many of its pixels tell their variant.
const size_t kLeastPixels = 40;

// The atlas of four variants across and wall, floor and ceiling down, variant k's tiles lit.
Ogre::TexturePtr variantMarks(int k)
{
    const std::string name = "VariantMarks" + std::to_string(k);
    if (Ogre::TexturePtr made = Ogre::TextureManager::getSingleton().getByName(name, Ogre::RGN_DEFAULT))
        return made;
    const size_t tile = 64, width = tile * kVariants, height = tile * kSurfaces;
    std::vector<Ogre::uchar> texels(width * height * 4);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const bool lit = int(x / tile) == k;
            const size_t surface = y / tile;
            Ogre::uchar* texel = &texels[(y * width + x) * 4];
            for (size_t c = 0; c < 3; ++c)
                texel[c] = lit && c == surface ? 255 : 0;
            texel[3] = 255;
        }
    }
    Ogre::Image image;
    image.loadDynamicImage(texels.data(), uint32_t(width), uint32_t(height), 1, Ogre::PF_BYTE_RGBA, false);
    return Ogre::TextureManager::getSingleton().loadImage(name, Ogre::RGN_DEFAULT, image, Ogre::TEX_TYPE_2D, 2);
}

// A copy of the material that reads its rooms from the given atlas.
std::string withRoomAtlas(const std::string& material, const Ogre::TexturePtr& atlas)
{
    const std::string name = material + "/" + atlas->getName();
    if (!Ogre::MaterialManager::getSingleton().resourceExists(name))
        Ogre::MaterialManager::getSingleton().getByName(material)->clone(name);
    parameterPass(name)->getTextureUnitState("rooms")->setTexture(atlas);
    return name;
}

// What a pixel shows behind the glass: which variant of which surface, or -1 for the facade,
// frames and pixels between two tiles. The renders differ only in the room's light: the sky
// and the facade are the same in all four, and in at least three the room is black.
struct Seen {
    int variant = -1;
    int surface = -1;
};

Seen seenAt(const std::array<Ogre::Image, kVariants>& marks, size_t x, size_t y)
{
    std::array<Ogre::ColourValue, kVariants> colours;
    Ogre::ColourValue floor(1, 1, 1);
    for (int k = 0; k < kVariants; ++k) {
        colours[k] = marks[k].getColourAt(x, y, 0);
        floor.r = std::min(floor.r, colours[k].r);
        floor.g = std::min(floor.g, colours[k].g);
        floor.b = std::min(floor.b, colours[k].b);
    }
    std::array<float, kVariants> strongest{};
    std::array<int, kVariants> channel{};
    for (int k = 0; k < kVariants; ++k) {
        const float lit[3] = {colours[k].r - floor.r, colours[k].g - floor.g, colours[k].b - floor.b};
        channel[k] = int(std::max_element(lit, lit + 3) - lit);
        strongest[k] = lit[channel[k]];
        for (int c = 0; c < 3; ++c)
            if (c != channel[k] && lit[c] > 0.4f * strongest[k])
                strongest[k] = 0;  // two surfaces blended: not one tile
    }
    const int k = int(std::max_element(strongest.begin(), strongest.end()) - strongest.begin());
    Seen seen;
    if (strongest[k] < 0.08f)
        return seen;
    for (int other = 0; other < kVariants; ++other)
        if (other != k && strongest[other] > 0.3f * strongest[k])
            return seen;
    seen.variant = k;
    seen.surface = channel[k];
    return seen;
}

// A window of the tower: its side and storey.
using Window = std::pair<int, int>;

// Per window and surface, how many pixels showed each variant.
using Counts = std::map<Window, std::array<std::array<size_t, kVariants>, kSurfaces>>;

Counts countVariants(PictureScene& scene, const std::string& material, const Ogre::Vector3& eye,
                     const Ogre::Vector3& target, const std::string& saveAs)
{
    std::array<Ogre::Image, kVariants> marks;
    for (int k = 0; k < kVariants; ++k)
        marks[k] = scene.render({saveAs, "RoundTower.mesh", withRoomAtlas(material, variantMarks(k)), eye, target});
    marks[0].save((kOutputDir / (saveAs + ".png")).string());
    const size_t width = marks[0].getWidth(), height = marks[0].getHeight();
    Counts counts;
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const Seen seen = seenAt(marks, x, y);
            if (seen.variant < 0)
                continue;
            const TowerEntry entry =
                roundTowerEntry(*scene.renderer.camera, (float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            if (entry.side < 0)
                continue;
            const Window window{entry.side, int(std::floor(entry.point.y * defaultStoreysPerUnit))};
            ++counts[window][seen.surface][seen.variant];
        }
    }
    return counts;
}

// A window's surface with enough pixels: the variant most of them show, and whether nearly
// all do (one room behind the window), or -1.
struct Pick {
    int variant = -1;
    bool whole = false;
};

Pick pickOf(const std::array<size_t, kVariants>& count)
{
    size_t total = 0;
    for (size_t n : count)
        total += n;
    Pick pick;
    if (total < kLeastPixels)
        return pick;
    pick.variant = int(std::max_element(count.begin(), count.end()) - count.begin());
    pick.whole = count[pick.variant] >= total * 97 / 100;
    return pick;
}

struct Figures {
    size_t surfaces = 0, whole = 0;
    // Neighbouring windows, side by side and one above the other: pairs of whole surfaces,
    // and how many of them show different variants.
    size_t besidePairs = 0, besideDiffer = 0, abovePairs = 0, aboveDiffer = 0;
    std::array<size_t, kVariants> picked{};

    double wholeShare() const { return surfaces ? double(whole) / double(surfaces) : 0; }
    double besideShare() const { return besidePairs ? double(besideDiffer) / double(besidePairs) : 0; }
    double aboveShare() const { return abovePairs ? double(aboveDiffer) / double(abovePairs) : 0; }
};

Figures measure(const Counts& counts)
{
    Figures figures;
    const auto pickAt = [&](const Window& window, int surface) {
        const auto found = counts.find(window);
        return found == counts.end() ? Pick() : pickOf(found->second[surface]);
    };
    for (const auto& [window, surfaces] : counts) {
        for (int s = 0; s < kSurfaces; ++s) {
            const Pick pick = pickOf(surfaces[s]);
            if (pick.variant < 0)
                continue;
            ++figures.surfaces;
            if (!pick.whole)
                continue;
            ++figures.whole;
            ++figures.picked[pick.variant];
            const Pick beside = pickAt({(window.first + 1) % 16, window.second}, s);
            if (beside.whole) {
                ++figures.besidePairs;
                figures.besideDiffer += beside.variant != pick.variant;
            }
            const Pick above = pickAt({window.first, window.second + 1}, s);
            if (above.whole) {
                ++figures.abovePairs;
                figures.aboveDiffer += above.variant != pick.variant;
            }
        }
    }
    return figures;
}

}  // namespace

// On the object's grid the tower's slanted sides cut the rooms at an angle, so a window
// shows pieces of two or three rooms and their tiles; following the facade it shows one.
TEST(RoomPicks, EachRoomOfTheRoundTowerPicksItsOwnTilesAndStaysWhole)
{
    fs::create_directories(kOutputDir);
    PictureScene scene(640, 480, (kOutputDir / "room_picks.log").string());
    struct Camera {
        const char* name;
        Ogre::Vector3 eye, target;
    };
    const Camera cameras[] = {
        {"level", Ogre::Vector3(2.6f, 1.0f, 1.4f), Ogre::Vector3(1.0f, 1.0f, -1.0f)},
        {"turned", Ogre::Vector3(-1.6f, 1.4f, 0.2f), Ogre::Vector3(1.0f, 0.9f, -1.0f)},
    };
    for (const Camera& camera : cameras) {
        SCOPED_TRACE(camera.name);
        const Figures following =
            measure(countVariants(scene, kForm, camera.eye, camera.target, std::string("room_picks.") + camera.name));
        const Figures objectSpace = measure(countVariants(scene, kObjectSpaceForm, camera.eye, camera.target,
                                                          std::string("room_picks.") + camera.name + ".object_space"));
        for (const auto& [name, f] : {std::pair<const char*, const Figures&>("following the facade", following),
                                      std::pair<const char*, const Figures&>("object space", objectSpace)})
            std::printf("%-7s %-21s whole %zu / %zu = %.3f; differ beside %zu / %zu = %.3f, above %zu / %zu = %.3f; "
                        "picks %zu %zu %zu %zu\n",
                        camera.name, name, f.whole, f.surfaces, f.wholeShare(), f.besideDiffer, f.besidePairs,
                        f.besideShare(), f.aboveDiffer, f.abovePairs, f.aboveShare(), f.picked[0], f.picked[1],
                        f.picked[2], f.picked[3]);

        // Whole rooms behind the windows, and many of them to tell.
        ASSERT_GE(following.surfaces, 60u);
        EXPECT_GE(following.wholeShare(), 0.95);
        EXPECT_LE(objectSpace.wholeShare(), 0.85) << "the object-space rooms should be cut by the sides";
        // Four variants, so a neighbour picks another in three of four pairs.
        ASSERT_GE(following.besidePairs, 30u);
        ASSERT_GE(following.abovePairs, 30u);
        EXPECT_GE(following.besideShare(), 0.5);
        EXPECT_GE(following.aboveShare(), 0.5);
        for (size_t n : following.picked)
            EXPECT_GE(n, following.whole / 10) << "every variant should be picked";
    }
}
