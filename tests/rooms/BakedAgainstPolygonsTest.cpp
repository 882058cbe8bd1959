#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "BakedRoomMaterials.h"
#include "FixtureRoom.h"
#include "PictureScene.h"
#include "PolygonRoom.h"
#include "RoomAgreement.h"
#include "RoomCell.h"
#include "rooms/RoomBake.h"

// A room baked from a model against the same room drawn as real polygons behind a window
// opening of the box, from five cameras, by the measures and at the thresholds of the
// round tower (docs/own-rooms.md, "Checked against the room in polygons"). The box at one
// room per unit holds one room, in cell (0, 0, -1); its mirroring by the cell's hash is
// worked out here and the polygon room turned over the same way.
namespace {

namespace fs = std::filesystem;

const fs::path kOutputDir = ROOM_OUTPUT;
const int kCell[3] = {0, 0, -1};

const ComparisonCamera kCameras[] = {
    {"head-on", Ogre::Vector3(0.5f, 0.55f, 1.2f), Ogre::Vector3(0.5f, 0.55f, -0.5f)},
    {"turned", Ogre::Vector3(1.25f, 0.6f, 0.85f), Ogre::Vector3(0.45f, 0.55f, -0.4f)},
    {"below", Ogre::Vector3(0.5f, 0.02f, 0.85f), Ogre::Vector3(0.5f, 0.6f, -0.3f)},
    {"above", Ogre::Vector3(0.45f, 1.1f, 0.85f), Ogre::Vector3(0.5f, 0.5f, -0.3f)},
    {"close", Ogre::Vector3(0.38f, 0.56f, 0.32f), Ogre::Vector3(0.55f, 0.5f, -0.5f)},
};

enum class Form { cubeMap, projected };

const char* formName(Form form)
{
    return form == Form::cubeMap ? "cube map" : "pre-projected";
}

// One engine, one bake of the fixture, and the polygon renders of each camera.
struct BakedRoomCheck {
    PictureScene scene{640, 480, (kOutputDir / "baked_rooms.log").string()};
    fs::path models = kOutputDir / "models";
    fs::path baked = kOutputDir / "baked";
    RoomModel room;
    CellMirroring mirroring = cellMirroring(kCell[0], kCell[1], kCell[2]);
    std::string cubePolygons, picturePolygons;

    BakedRoomCheck()
    {
        fs::remove_all(baked);
        std::ostringstream warnings;
        room = importRoomModel(writeFixtureRoom(models.string()), std::nullopt, warnings);
        EXPECT_EQ(warnings.str(), "");
        RoomBakeRequest request;
        request.modelFile = room.path;
        request.outputFolder = baked.string();
        bakeRoom(room, request);
        cubePolygons = makePolygonRoomMesh(room, mirroring.cubeX, mirroring.cubeZ);
        picturePolygons = makePolygonRoomMesh(room, mirroring.pictureX, false);
    }

    struct Polygons {
        PixelMask region;
        PixelMask planes;
        Ogre::Image picture;
    };

    Polygons polygons(Form form, const ComparisonCamera& camera)
    {
        const PictureView view{camera.name, form == Form::cubeMap ? cubePolygons : picturePolygons, "", camera.eye,
                               camera.target};
        const Ogre::Image labels = scene.renderLabels(view);
        return {roomRegion(labels, kRegionMargin), luminanceEdges(labels, 0.05f), scene.render(view)};
    }

    Ogre::Image mapped(const std::string& material, const ComparisonCamera& camera)
    {
        return scene.render({camera.name, "Box.mesh", material, camera.eye, camera.target});
    }
};

BakedRoomCheck& check()
{
    static BakedRoomCheck shared;
    return shared;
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
    Form form;
    Fault seed;
};

const FaultCase kFaults[] = {
    {"face swapped (+x and -x)", Form::cubeMap,
     [](const fs::path& folder, const CellMirroring&) {
         fs::rename(folder / "fixture_posx.png", folder / "swap.png");
         fs::rename(folder / "fixture_negx.png", folder / "fixture_posx.png");
         fs::rename(folder / "swap.png", folder / "fixture_negx.png");
     }},
    {"back face turned 90 degrees", Form::cubeMap,
     [](const fs::path& folder, const CellMirroring& mirroring) { rewrite(backFace(folder, mirroring), turnQuarter); }},
    {"back face stored mirrored", Form::cubeMap,
     [](const fs::path& folder, const CellMirroring& mirroring) {
         rewrite(backFace(folder, mirroring), [](Ogre::Image& image) { image.flipAroundY(); });
     }},
    {"picture baked at depth 2, read as depth 1", Form::projected,
     [](const fs::path& folder, const CellMirroring&) {
         RoomBakeRequest request;
         request.modelFile = check().room.path;
         request.outputFolder = (folder / "deeper").string();
         request.depth = 2;
         bakeRoom(check().room, request);
         fs::rename(folder / "deeper" / "fixture_projected.png", folder / "fixture_projected.png");
     }},
};

}  // namespace

TEST(BakedRoomsAgainstPolygons, BothFormsAgreeFromEveryCamera)
{
    BakedRoomCheck& room = check();
    std::printf("cell mirroring: cube map x %d z %d, picture x %d\n", room.mirroring.cubeX, room.mirroring.cubeZ,
                room.mirroring.pictureX);
    const BakedRoomMaterials materials = makeBakedRoomMaterials(room.baked.string(), "fixture", "baked");
    for (const ComparisonCamera& camera : kCameras) {
        for (Form form : {Form::cubeMap, Form::projected}) {
            SCOPED_TRACE(camera.name + ", " + formName(form));
            const BakedRoomCheck::Polygons polygons = room.polygons(form, camera);
            EXPECT_GT(polygons.region.count(), 2000u);
            const Ogre::Image mapped =
                room.mapped(form == Form::cubeMap ? materials.cubeMap : materials.projected, camera);
            const std::string pictures =
                (kOutputDir / (camera.name + (form == Form::cubeMap ? ".cube" : ".projected"))).string();
            polygons.picture.save(pictures + ".polygons.png");
            mapped.save(pictures + ".mapped.png");
            edgeOverlay(luminanceEdges(polygons.picture, kEdgeStep), luminanceEdges(mapped, kEdgeStep), polygons.region)
                .save(pictures + ".edges.png");
            const Agreement agreement = measureAgreement(polygons.planes, polygons.picture, mapped, polygons.region);
            std::printf("%-8s %-14s %s\n", camera.name.c_str(), formName(form), figures(agreement).c_str());
            EXPECT_TRUE(agreement.atLeast(kRoundTowerLeast))
                << figures(agreement) << "; pictures in " << pictures << ".*.png";
        }
    }
}

// Each fault seeded into a copy of the baked files must fail from at least one camera.
TEST(BakedRoomsAgainstPolygons, SeededFaultsFail)
{
    BakedRoomCheck& room = check();
    int index = 0;
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        const fs::path folder = kOutputDir / ("fault" + std::to_string(index));
        fs::remove_all(folder);
        fs::copy(room.baked, folder);
        fault.seed(folder, room.mirroring);
        const BakedRoomMaterials materials =
            makeBakedRoomMaterials(folder.string(), "fixture", "fault" + std::to_string(index++));
        int failing = 0;
        for (const ComparisonCamera& camera : kCameras) {
            const BakedRoomCheck::Polygons polygons = room.polygons(fault.form, camera);
            const Ogre::Image mapped =
                room.mapped(fault.form == Form::cubeMap ? materials.cubeMap : materials.projected, camera);
            mapped.save((folder / (camera.name + ".mapped.png")).string());
            const Agreement agreement = measureAgreement(polygons.planes, polygons.picture, mapped, polygons.region);
            const bool fails = !agreement.atLeast(kRoundTowerLeast);
            failing += fails;
            std::printf("%-44s %-8s %s%s\n", fault.name, camera.name.c_str(), figures(agreement).c_str(),
                        fails ? "  fails" : "");
        }
        EXPECT_GT(failing, 0) << "no camera tells the fault; renders in " << folder;
    }
}
