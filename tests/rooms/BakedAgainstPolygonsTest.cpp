#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "BakedRoomMaterials.h"
#include "BakedRoomScene.h"
#include "FixtureRoom.h"
#include "PolygonRoom.h"
#include "RoomAgreement.h"
#include "rooms/RoomBake.h"

// A room baked from a model against the same room drawn as real polygons behind a window
// opening of the box, from five cameras, by the measures and at the thresholds of the
// round tower (docs/own-rooms.md, "Checked against the room in polygons"). The box at one
// room per unit holds one room, in cell (0, 0, -1); its mirroring by the cell's hash is
// worked out here and the polygon room turned over the same way.
namespace {

namespace fs = std::filesystem;

const fs::path kOutputDir = ROOM_OUTPUT;
const fs::path kReferenceDir = ROOM_REFERENCES;
// One engine and one bake for the whole suite.
BakedRoomScene* shared = nullptr;

BakedRoomScene& check()
{
    return *shared;
}

// The round tower's thresholds, but for the mapped edges of the pre-projected form seen
// obliquely or from above. The picture is minified there in one direction only (the floor
// near the glass, the side wall seen at a slant), and its mip level, taken by the
// rasteriser from the larger of the two, is the nearest texel of a coarser level
// (RoomForms/RoomImages filtering): along an edge of a mark a row of pixels takes a
// texel that blends both sides, an edge a second pixel off the polygon edge. About 3.5 %
// and 2.5 % of the mapped edge pixels there lie more than a pixel from a polygon edge
// (0.965 and 0.976 measured); every polygon edge is found in the mapped render.
struct Least {
    RoomForm form;
    const char* camera;
    Agreement least;
};

const Least kLeastByView[] = {
    {RoomForm::projected, "turned", {0.92, 0.98, 0.95}},
    {RoomForm::projected, "above", {0.92, 0.98, 0.96}},
};

Agreement leastFor(RoomForm form, const std::string& camera)
{
    for (const Least& row : kLeastByView) {
        if (row.form == form && camera == row.camera)
            return row.least;
    }
    return kRoundTowerLeast;
}

std::string figures(const Agreement& a)
{
    char text[96];
    std::snprintf(text, sizeof text, "planes %.3f, edges %.3f / %.3f", a.planes, a.polygonToMapped, a.mappedToPolygon);
    return text;
}

// A change to the baked files, as a broken bake or a badly made set would bring.
using Fault = std::function<void(const fs::path& folder, const CellMirroring& mirroring)>;

Ogre::Image readImage(const fs::path& path)
{
    return loadPng(path.string());
}

void rewrite(const fs::path& path, const std::function<void(Ogre::Image&)>& change)
{
    Ogre::Image image = readImage(path);
    change(image);
    image.save(path.string());
}

// The face the window looks at the back of: -z, or +z where the cell turns the room over in z.
fs::path backFace(const fs::path& folder, const CellMirroring& mirroring)
{
    return folder / (std::string("fixture_") + (mirroring.cubeZ ? "posz" : "negz") + ".png");
}

void turnQuarter(Ogre::Image& image)
{
    const size_t size = image.getWidth();
    Ogre::Image turned(image.getFormat(), uint32_t(size), uint32_t(size));
    for (size_t y = 0; y < size; ++y) {
        for (size_t x = 0; x < size; ++x)
            turned.setColourAt(image.getColourAt(x, y, 0), size - 1 - y, x, 0);
    }
    image = turned;
}

struct FaultCase {
    const char* name;
    RoomForm form;
    Fault seed;
};

const FaultCase kFaults[] = {
    {"face swapped (+x and -x)", RoomForm::cubeMap,
     [](const fs::path& folder, const CellMirroring&) {
         fs::rename(folder / "fixture_posx.png", folder / "swap.png");
         fs::rename(folder / "fixture_negx.png", folder / "fixture_posx.png");
         fs::rename(folder / "swap.png", folder / "fixture_negx.png");
     }},
    {"back face turned 90 degrees", RoomForm::cubeMap,
     [](const fs::path& folder, const CellMirroring& mirroring) { rewrite(backFace(folder, mirroring), turnQuarter); }},
    {"back face stored mirrored", RoomForm::cubeMap,
     [](const fs::path& folder, const CellMirroring& mirroring) {
         rewrite(backFace(folder, mirroring), [](Ogre::Image& image) { image.flipAroundY(); });
     }},
    {"picture baked at depth 2, read as depth 1", RoomForm::projected,
     [](const fs::path& folder, const CellMirroring&) {
         RoomBakeRequest request;
         request.modelFile = check().room.path;
         request.outputFolder = (folder / "deeper").string();
         request.depth = 2;
         bakeRoom(check().room, request);
         fs::rename(folder / "deeper" / "fixture_projected.png", folder / "fixture_projected.png");
         fs::remove_all(folder / "deeper");
     }},
    {"picture baked at depth 1, rooms.json says 2", RoomForm::projected,
     [](const fs::path& folder, const CellMirroring&) {
         std::ofstream(folder / "rooms.json") << R"({"rooms": {"fixture": {"depth": 2.0}}})";
     }},
};

}  // namespace

class BakedRoomsAgainstPolygons : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new BakedRoomScene(640, 480, kOutputDir); }
    static void TearDownTestSuite()
    {
        delete shared;
        shared = nullptr;
    }
};

TEST_F(BakedRoomsAgainstPolygons, BothFormsAgreeFromEveryCamera)
{
    BakedRoomScene& room = check();
    std::printf("cell mirroring: cube map x %d z %d, picture x %d\n", room.mirroring.cubeX, room.mirroring.cubeZ,
                room.mirroring.pictureX);
    const BakedRoomMaterials materials = showRoomSet(room.baked().string());
    EXPECT_EQ(materials.readerMessages, "");
    for (const ComparisonCamera& camera : bakedRoomCameras()) {
        for (RoomForm form : {RoomForm::cubeMap, RoomForm::projected}) {
            SCOPED_TRACE(camera.name + ", " + roomFormName(form));
            BakedRoomScene::Polygons polygons = room.polygons(form, camera);
            EXPECT_GT(polygons.region.count(), 2000u);
            Ogre::Image mapped =
                room.mapped(form == RoomForm::cubeMap ? materials.cubeMap : materials.projected, camera);
            const std::string pictures =
                (kOutputDir / (camera.name + (form == RoomForm::cubeMap ? ".cube" : ".projected"))).string();
            polygons.picture.save(pictures + ".polygons.png");
            polygons.labels.save(pictures + ".labels.png");
            mapped.save(pictures + ".mapped.png");
            edgeOverlay(luminanceEdges(polygons.picture, kEdgeStep), luminanceEdges(mapped, kEdgeStep), polygons.region)
                .save(pictures + ".edges.png");
            const Agreement agreement = measureAgreement(polygons.planes, polygons.picture, mapped, polygons.region);
            std::printf("%-8s %-14s %s\n", camera.name.c_str(), roomFormName(form), figures(agreement).c_str());
            EXPECT_TRUE(agreement.atLeast(leastFor(form, camera.name)))
                << figures(agreement) << "; pictures in " << pictures << ".*.png";
        }
    }
}

// Each fault seeded into a copy of the baked files must fail from at least one camera.
TEST_F(BakedRoomsAgainstPolygons, SeededFaultsFail)
{
    BakedRoomScene& room = check();
    int index = 0;
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        const fs::path folder = kOutputDir / ("fault" + std::to_string(index++));
        fs::remove_all(folder);
        fs::copy(room.baked(), folder);
        fault.seed(folder, room.mirroring);
        const BakedRoomMaterials materials =
            showRoomSet(folder.string());
        int failing = 0;
        for (const ComparisonCamera& camera : bakedRoomCameras()) {
            BakedRoomScene::Polygons polygons = room.polygons(fault.form, camera);
            Ogre::Image mapped =
                room.mapped(fault.form == RoomForm::cubeMap ? materials.cubeMap : materials.projected, camera);
            mapped.save((folder / (camera.name + ".mapped.png")).string());
            const Agreement agreement = measureAgreement(polygons.planes, polygons.picture, mapped, polygons.region);
            const bool fails = !agreement.atLeast(leastFor(fault.form, camera.name));
            failing += fails;
            std::printf("%-44s %-8s %s%s\n", fault.name, camera.name.c_str(), figures(agreement).c_str(),
                        fails ? "  fails" : "");
        }
        EXPECT_GT(failing, 0) << "no camera tells the fault; renders in " << folder;
    }
}

// Every form flattens furniture onto the walls: from the window a table stands where the
// polygons put it only seen head-on from the picture camera's place. The furnished room
// is checked by a reference image of its cube-map form instead (at half the size, with the
// reference images' tolerance); its agreement with its polygons is printed, not held.
TEST_F(BakedRoomsAgainstPolygons, FurnitureIsCheckedByAReferenceImage)
{
    BakedRoomScene& room = check();
    const fs::path folder = kOutputDir / "furnished";
    fs::remove_all(folder);
    std::ostringstream warnings;
    const RoomModel furnished =
        importRoomModel(writeFurnishedFixtureRoom((folder / "models").string()), std::nullopt, warnings);
    RoomBakeRequest request;
    request.modelFile = furnished.path;
    request.outputFolder = (folder / "baked").string();
    bakeRoom(furnished, request);
    const BakedRoomMaterials materials = showRoomSet(request.outputFolder);
    const std::string polygonMesh = makePolygonRoomMesh(furnished, room.mirroring.cubeX, room.mirroring.cubeZ);
    for (const ComparisonCamera& camera : bakedRoomCameras()) {
        BakedRoomScene::Polygons polygons = room.polygons(polygonMesh, camera);
        Ogre::Image mapped = room.mapped(materials.cubeMap, camera);
        polygons.picture.save((folder / (camera.name + ".polygons.png")).string());
        mapped.save((folder / (camera.name + ".mapped.png")).string());
        std::printf("furnished %-8s cube map against its polygons: %s\n", camera.name.c_str(),
                    figures(measureAgreement(polygons.planes, polygons.picture, mapped, polygons.region)).c_str());
    }

    // From above, where the table shows, flattened onto the floor.
    const ComparisonCamera& above = bakedRoomCameras()[3];
    Ogre::Image rendered = room.mapped(materials.cubeMap, above);
    rendered.resize(320, 240, Ogre::Image::FILTER_BILINEAR);
    const fs::path reference = kReferenceDir / "furnished-cube-map.png";
    const fs::path renderedFile = folder / "furnished-cube-map.rendered.png";
    rendered.save(renderedFile.string());
    const Ogre::Image expected = loadPng(reference.string());
    ASSERT_EQ(expected.getWidth(), rendered.getWidth()) << "no reference " << reference << "; the render is " << renderedFile;
    ASSERT_EQ(expected.getHeight(), rendered.getHeight());
    PictureDifference difference = comparePictures(expected, rendered, 12);
    difference.image.save((folder / "furnished-cube-map.difference.png").string());
    EXPECT_LE(difference.differingShare, 0.001) << "render " << renderedFile << " against " << reference;
}
