#include <gtest/gtest.h>

#include <filesystem>

#include "PictureMeasures.h"
#include "PictureScene.h"
#include "RoomAgreement.h"

// The Vantorelled building's rooms against the polygon building's real rooms, from the
// same cameras. Compared only inside the window openings (the label render of the polygon
// building tells where they are), a few pixels in from their borders.
//
// Where the two must differ, and why the edges are found on log luminance:
// - the facade's light: the mapped facade is lit per vertex by the sun (0.62 to 1), the
//   polygon facade has a fixed 0.8; the facade is outside the compared region;
// - the glass: the mapped windows mix 12 % or more of the sky's reflection into the
//   rooms, which lowers every contrast inside; the polygon windows are open holes;
// - the room light: mapped surfaces dim with depth and differ per kind of surface, the
//   polygon ones have one fixed level per kind; edges are steps in luminance ratio, so
//   a surface lit differently keeps its edges;
// - the window borders: the mapped opening is the facade map's alpha at its mip level,
//   up to a texel off the polygon opening; side walls seen at a grazing angle next to it
//   show a pixel more or less;
// - corner rooms: the polygon rooms have windows in both outer walls, so one can look
//   through a corner room into the sky; the mapped rooms have solid inner sides.
namespace {

namespace fs = std::filesystem;

const fs::path kOutputDir = PICTURE_OUTPUT;
// Lowest agreements allowed: about one point under what these cameras give.
struct CameraCase {
    const char* camera;
    Agreement least;
};

const CameraCase kCases[] = {
    {"head-on", {0.98, 0.98, 0.98}},
    {"corner", {0.98, 0.97, 0.98}},
    {"below-middle-storey", {0.92, 0.98, 0.98}},
    {"above-middle-storey", {0.96, 0.98, 0.98}},
    {"close", {0.92, 0.98, 0.98}},
    {"far", {0.98, 0.98, 0.98}},
};

void expectAgreement(const Agreement& measured, const Agreement& least, const std::string& render,
                     const fs::path& pictures)
{
    SCOPED_TRACE(render + ", pictures in " + pictures.string() + ".*.png");
    EXPECT_GE(measured.planes, least.planes);
    EXPECT_GE(measured.polygonToMapped, least.polygonToMapped);
    EXPECT_GE(measured.mappedToPolygon, least.mappedToPolygon);
}

}  // namespace

TEST(MappedAgainstPolygons, RoomEdgesAgreeFromEveryCamera)
{
    fs::create_directories(kOutputDir);
    PictureScene scene(640, 480, (kOutputDir / "edge_agreement.log").string());
    const std::vector<ComparisonCamera> cameras = comparisonCameras();
    ASSERT_EQ(cameras.size(), std::size(kCases));
    for (size_t i = 0; i < cameras.size(); ++i) {
        const ComparisonCamera& camera = cameras[i];
        SCOPED_TRACE(camera.name);
        ASSERT_EQ(camera.name, kCases[i].camera);
        Ogre::Image labels = scene.renderLabels(polygonedBuilding(camera));
        const PixelMask region = roomRegion(labels, kRegionMargin);
        // Enough rooms in view for the shares to mean something.
        EXPECT_GT(region.count(), 2000u);
        // The polygon facade hides everything behind it but what its windows show.
        EXPECT_EQ(strayRoomPixels(labels), 0u) << "see " << (kOutputDir / camera.name).string() << ".labels.png";
        // The labels are flat colours: any step is a boundary between two planes.
        const PixelMask planes = luminanceEdges(labels, 0.05f);
        Ogre::Image polygon = scene.render(polygonedBuilding(camera));
        Ogre::Image mapped = scene.render(mappedBuilding(camera));
        const Ogre::Image catalogueRooms = scene.render(mappedBuildingWithCatalogueRooms(camera));

        const fs::path pictures = kOutputDir / camera.name;
        labels.save(pictures.string() + ".labels.png");
        polygon.save(pictures.string() + ".polygoned.png");
        mapped.save(pictures.string() + ".mapped.png");
        edgeOverlay(luminanceEdges(polygon, kEdgeStep), luminanceEdges(mapped, kEdgeStep), region)
            .save(pictures.string() + ".edges.png");
        edgeOverlay(planes, luminanceEdges(mapped, kPlaneMatchStep), region).save(pictures.string() + ".planes.png");

        const Agreement own = measureAgreement(planes, polygon, mapped, region);
        const Agreement row13 = measureAgreement(planes, polygon, catalogueRooms, region);
        std::printf("%-24s planes %.3f, edges %.3f / %.3f; row 13: planes %.3f, edges %.3f / %.3f\n",
                    camera.name.c_str(), own.planes, own.polygonToMapped, own.mappedToPolygon, row13.planes,
                    row13.polygonToMapped, row13.mappedToPolygon);
        expectAgreement(own, kCases[i].least, "BoxHigh.mesh, VantorelledBuilding", pictures);
        expectAgreement(row13, kCases[i].least, "BoxHigh.mesh, VT_DiffuseCube_FullyTexturedRooms", pictures);
    }
}

// The round tower: its rooms following the facade against the polygon round tower, at the
// box's thresholds; the same rooms on the object's own grid (row 13's program) cut them
// at an angle and must fail, or the measure could not tell the two mappings apart.
TEST(MappedAgainstPolygons, RoundTowerRoomsFollowTheFacade)
{
    fs::create_directories(kOutputDir);
    PictureScene scene(640, 480, (kOutputDir / "edge_agreement_round.log").string());
    const Agreement least = kRoundTowerLeast;
    for (const ComparisonCamera& camera : roundTowerCameras()) {
        SCOPED_TRACE(camera.name);
        Ogre::Image labels = scene.renderPolygonRoundTower(polygonRoundTower(camera), true);
        const PixelMask region = roomRegion(labels, kRegionMargin);
        EXPECT_GT(region.count(), 2000u);
        // Seen steeply from below or above, a ceiling shows through single pixels of the facade
        // where the storey lines meet the tower's corners (up to 12 here); a crack along an
        // edge would be hundreds.
        EXPECT_LT(strayRoomPixels(labels), region.count() / 1000)
            << "see " << (kOutputDir / camera.name).string() << ".labels.png";
        const PixelMask planes = luminanceEdges(labels, 0.05f);
        Ogre::Image polygon = scene.renderPolygonRoundTower(polygonRoundTower(camera), false);
        Ogre::Image following = scene.render(roundTowerFollowingFacade(camera));
        Ogre::Image objectSpace = scene.render(roundTowerObjectSpace(camera));

        const fs::path pictures = kOutputDir / camera.name;
        labels.save(pictures.string() + ".labels.png");
        polygon.save(pictures.string() + ".polygon.png");
        following.save(pictures.string() + ".following.png");
        objectSpace.save(pictures.string() + ".object-space.png");
        edgeOverlay(luminanceEdges(polygon, kEdgeStep), luminanceEdges(following, kEdgeStep), region)
            .save(pictures.string() + ".edges.png");

        const Agreement facade = measureAgreement(planes, polygon, following, region);
        const Agreement object = measureAgreement(planes, polygon, objectSpace, region);
        std::printf("%-16s following the facade: planes %.3f, edges %.3f / %.3f; object space: planes %.3f, "
                    "edges %.3f / %.3f\n",
                    camera.name.c_str(), facade.planes, facade.polygonToMapped, facade.mappedToPolygon, object.planes,
                    object.polygonToMapped, object.mappedToPolygon);
        expectAgreement(facade, least, "RoundTower.mesh, rooms following the facade", pictures);
        EXPECT_FALSE(object.atLeast(least)) << "the object-space rooms passed as well: the measure cannot tell them apart";
    }
}
