#include <gtest/gtest.h>

#include <filesystem>

#include "PictureScene.h"
#include "RoomEdges.h"

// The rooms up close with full mip chains, as most engines load the exported pictures: along
// the edges where a room's planes meet, each pixel against the mean of its sixteen samples
// (RoomEdges.h). Picking the mip level from the texture coordinates, which jump from one
// plane (and atlas tile) to the next, reads the smallest levels along those edges: a row of
// dark dashes, a tenth or more of the edge pixels off by over kDashStep.
namespace {

namespace fs = std::filesystem;

const fs::path kOutputDir = PICTURE_OUTPUT;

struct SeamCase {
    const char* material;
    float fromWall;
};

// The fully textured rooms on the object's grid and following the facade, from where a
// storey fills the view and from three times as far.
const SeamCase kCases[] = {
    {"VT_DiffuseCube_FullyTexturedRooms", 0.12f},
    {"VT_DiffuseCube_FullyTexturedRooms", 0.4f},
    {"VT_DiffuseCube_FullyTexturedRooms_FollowingFacade", 0.12f},
    {"VT_DiffuseCube_FullyTexturedRooms_FollowingFacade", 0.4f},
};

// Measured: at most 2.4 % of the edge pixels off by over kDashStep and a mean of 6.8 steps
// with the levels chosen per plane; 10 to 15 % and 12 to 17 steps with the levels taken
// from the texture coordinates.
const double kMostDashes = 0.05;
const double kLargestMeanError = 9.5;

}  // namespace

TEST(RoomSeams, NoDashesAlongRoomEdgesWithFullMipChains)
{
    fs::create_directories(kOutputDir);
    PictureScene scene(320, 240, (kOutputDir / "room_seams.log").string());
    MaterialRenderer& renderer = scene.renderer;
    showMesh(renderer, "RoundTower.mesh");
    for (const SeamCase& seam : kCases)
        Ogre::MaterialManager::getSingleton().getByName(seam.material)->load();
    useFullMipChains();
    const Ogre::TexturePtr atlas = Ogre::TextureManager::getSingleton().getByName("room_surfaces_256.png");
    ASSERT_TRUE(atlas);
    // 768 x 256 down to 1 x 1.
    EXPECT_EQ(atlas->getNumMipmaps(), 9u);

    for (const SeamCase& seam : kCases) {
        const std::string name = std::string(seam.material) + "@" + std::to_string(seam.fromWall);
        SCOPED_TRACE(name);
        useMaterial(renderer, seam.material);
        lookAtRoundTower(renderer, seam.fromWall);
        const PixelMask edges = roomEdges(renderer, seam.material, 4);
        // Enough edge to tell a row of dashes from a stray pixel.
        EXPECT_GT(edges.count(), 1000u);
        Ogre::Image rendered = renderImage(renderer);
        Ogre::Image reference = renderSupersampled(renderer, 4);
        const EdgeError error = edgeError(rendered, reference, edges);
        std::printf("%-60s edge pixels %zu, mean error %.2f, off by over %d: %.4f\n", name.c_str(), error.pixels,
                    error.meanError, kDashStep, error.dashShare);
        const fs::path picture = kOutputDir / ("seams_" + name + ".png");
        edgeErrorImage(rendered, reference, edges).save(picture.string());
        EXPECT_LT(error.dashShare, kMostDashes) << "see " << picture.string();
        EXPECT_LT(error.meanError, kLargestMeanError) << "see " << picture.string();
    }
}
