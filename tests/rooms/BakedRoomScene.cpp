#include "BakedRoomScene.h"

#include <sstream>

#include "FixtureRoom.h"
#include "PolygonRoom.h"
#include "RoomAgreement.h"
#include "rooms/RoomBake.h"

namespace fs = std::filesystem;

namespace {
const int kCell[3] = {0, 0, -1};
// The building checks compare 2 pixels inside the window borders (kRegionMargin). Their
// windows are a few dozen pixels wide; this one fills half the picture, and a texel of
// the facade map, whose alpha is the mapped opening, covers 2 to 3 pixels: the mapped
// border, filtered, reaches 3 pixels into the polygon opening.
const int kWindowMargin = 3;

// The camera turns towards its target from where it looked last; from straight ahead each
// time, a view is the same whatever was rendered before it.
PictureView fromAhead(PictureScene& scene, const PictureView& view)
{
    scene.renderer.cameraNode->setOrientation(Ogre::Quaternion::IDENTITY);
    return view;
}

std::string logIn(const fs::path& folder)
{
    fs::create_directories(folder);
    return (folder / "baked_rooms.log").string();
}
}

const char* roomFormName(RoomForm form)
{
    return form == RoomForm::cubeMap ? "cube map" : "pre-projected";
}

const std::vector<ComparisonCamera>& bakedRoomCameras()
{
    // The window spans x 0.15 to 0.85 and y 0.25 to 0.85 of the box's front, z = 0.
    static const std::vector<ComparisonCamera> cameras = {
        {"head-on", Ogre::Vector3(0.5f, 0.55f, 1.2f), Ogre::Vector3(0.5f, 0.55f, -0.5f)},
        {"turned", Ogre::Vector3(1.25f, 0.6f, 0.85f), Ogre::Vector3(0.45f, 0.55f, -0.4f)},
        {"below", Ogre::Vector3(0.5f, 0.02f, 0.85f), Ogre::Vector3(0.5f, 0.6f, -0.3f)},
        {"above", Ogre::Vector3(0.45f, 1.1f, 0.85f), Ogre::Vector3(0.5f, 0.5f, -0.3f)},
        {"close", Ogre::Vector3(0.38f, 0.56f, 0.32f), Ogre::Vector3(0.55f, 0.5f, -0.5f)},
    };
    return cameras;
}

BakedRoomScene::BakedRoomScene(int width, int height, const fs::path& folder, bool furnished)
    : scene(width, height, logIn(folder)), folder(folder),
      mirroring(cellMirroring(kCell[0], kCell[1], kCell[2], 1))
{
    fs::remove_all(baked());
    std::ostringstream warnings;
    const fs::path models = folder / "models";
    room = importRoomModel(furnished ? writeFurnishedFixtureRoom(models.string()) : writeFixtureRoom(models.string()),
                           std::nullopt, warnings);
    RoomBakeRequest request;
    request.modelFile = room.path;
    request.outputFolder = baked().string();
    bakeRoom(room, request);
    cubePolygons = makePolygonRoomMesh(room, mirroring.cubeX, mirroring.cubeZ);
    picturePolygons = makePolygonRoomMesh(room, mirroring.pictureX, false);
}

BakedRoomScene::Polygons BakedRoomScene::polygons(RoomForm form, const ComparisonCamera& camera)
{
    return polygons(form == RoomForm::cubeMap ? cubePolygons : picturePolygons, camera);
}

BakedRoomScene::Polygons BakedRoomScene::polygons(const std::string& mesh, const ComparisonCamera& camera)
{
    const auto key = std::make_pair(mesh, camera.name);
    const auto known = drawn.find(key);
    if (known != drawn.end())
        return known->second;
    const PictureView view{camera.name, mesh, "", camera.eye, camera.target};
    const Ogre::Image labels = scene.renderLabels(fromAhead(scene, view));
    const Polygons made{roomRegion(labels, kWindowMargin), luminanceEdges(labels, 0.05f),
                        scene.render(fromAhead(scene, view)), labels};
    return drawn.emplace(key, made).first->second;
}

Ogre::Image BakedRoomScene::polygonPicture(RoomForm form, const ComparisonCamera& camera)
{
    return scene.render(fromAhead(
        scene, {camera.name, form == RoomForm::cubeMap ? cubePolygons : picturePolygons, "", camera.eye, camera.target}));
}

Ogre::Image BakedRoomScene::mapped(const std::string& material, const ComparisonCamera& camera)
{
    return scene.render(fromAhead(scene, {camera.name, "Box.mesh", material, camera.eye, camera.target}));
}
