#include "rooms/RoomBake.h"

#include <Ogre.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "files/WholeFile.h"
#include "rooms/CubeFaces.h"
#include "rooms/RoomSurfaces.h"

namespace fs = std::filesystem;

namespace {
// Rendered at twice the size and halved: each texel the mean of four samples.
const int kSupersampling = 2;
// The picture camera's near plane lies this far (in the cube's units, the room spanning 2)
// behind the glass, so the window wall itself is cut away.
const float kBehindGlass = 0.004f;

// Face i of GL's cube map seen by a camera at the middle: where it looks and which way is
// up. GL's faces are seen from inside, so a camera's picture of them is mirrored left to
// right (rooms/CubeFaces.cpp holds the lookup the faces must match).
struct FaceView {
    Ogre::Vector3 forward;
    Ogre::Vector3 up;
};
const FaceView kFaceViews[6] = {
    {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y},          {Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Y},
    {Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Z}, {Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Vector3::UNIT_Z},
    {Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Y},          {Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Y},
};

std::string setName(const std::string& stem)
{
    std::string name;
    for (unsigned char c : stem)
        name += std::isalnum(c) || c == '-' ? char(c) : '_';
    return name.empty() ? "room" : name;
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    try {
        writeWholeFile(path.string(), bytes);
    } catch (const WholeFileError& error) {
        throw RoomBakeError(error.what());
    }
}

void writePng(const fs::path& path, Ogre::Image image)
{
    Ogre::DataStreamPtr png = image.encode("png");
    writeFile(path, png->getAsString());
}

// The room drawn off screen, square, from one camera.
struct BakeStage {
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::TexturePtr texture;
    std::string name;

    explicit BakeStage(const RoomModel& room) : name("RoomBakeTarget/" + room.name)
    {
        scene = Ogre::Root::getSingleton().createSceneManager();
        Ogre::ManualObject* object = scene->createManualObject();
        // Axis by axis into the cube [-1, 1]^3, as the cube-map form looks its rooms up.
        addRoomSurfaces(*object, room, {{Ogre::Vector3(-1), Ogre::Vector3(1)}}, "RoomBake/" + room.name);
        scene->getRootSceneNode()->attachObject(object);
        camera = scene->createCamera("RoomBakeCamera");
        cameraNode = scene->getRootSceneNode()->createChildSceneNode();
        cameraNode->attachObject(camera);
        camera->setAspectRatio(1);
    }

    ~BakeStage()
    {
        dropTarget();
        Ogre::Root::getSingleton().destroySceneManager(scene);
    }

    void dropTarget()
    {
        if (!texture)
            return;
        texture->getBuffer()->getRenderTarget()->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(texture);
        texture.reset();
    }

    Ogre::RenderTarget* target(int size)
    {
        const unsigned int pixels = unsigned(size * kSupersampling);
        if (texture && texture->getWidth() == pixels)
            return texture->getBuffer()->getRenderTarget();
        dropTarget();
        texture = Ogre::TextureManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, pixels,
                                                                     pixels, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
        target->setAutoUpdated(false);
        Ogre::Viewport* viewport = target->addViewport(camera);
        viewport->setBackgroundColour(Ogre::ColourValue::Black);
        viewport->setOverlaysEnabled(false);
        viewport->setSkiesEnabled(false);
        return target;
    }

    Ogre::Image render(const Ogre::Vector3& eye, const Ogre::Vector3& forward, const Ogre::Vector3& up, int size)
    {
        cameraNode->setPosition(eye);
        cameraNode->setOrientation(Ogre::Quaternion(forward.crossProduct(up), up, -forward));
        Ogre::RenderTarget* drawn = target(size);
        drawn->update();
        Ogre::Image image(Ogre::PF_BYTE_RGB, drawn->getWidth(), drawn->getHeight());
        drawn->copyContentsToMemory(Ogre::Box(0, 0, image.getWidth(), image.getHeight()), image.getPixelBox());
        image.resize(Ogre::ushort(size), Ogre::ushort(size), Ogre::Image::FILTER_BILINEAR);
        return image;
    }
};

// rooms.json with this room's depth, the set's other rooms kept.
void describe(const fs::path& folder, const BakedRoom& room, const std::string& modelFile, float depth)
{
    const fs::path path = folder / "rooms.json";
    nlohmann::json description = nlohmann::json::object();
    std::ifstream existing(path);
    if (existing) {
        nlohmann::json read = nlohmann::json::parse(existing, nullptr, false);
        if (read.is_object())
            description = read;
    }
    if (!description["rooms"].is_object())
        description["rooms"] = nlohmann::json::object();
    description["rooms"][room.name] = {{"depth", depth}};
    if (!description.contains("source"))
        description["source"] = "baked from " + fs::path(modelFile).filename().string() + " by VantorelDemo --bake-room";
    const std::string text = description.dump(2) + "\n";
    writeFile(path, text);
}
}

void checkWritableFolder(const std::string& folder)
{
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        throw RoomBakeError("it is not a folder");
    fs::create_directories(folder, error);
    if (error)
        throw RoomBakeError("cannot make the folder: " + error.message());
    const fs::path probe = fs::path(folder) / ".bake-room-probe.tmp";
    {
        std::ofstream file(probe, std::ios::binary | std::ios::trunc);
        file << "probe";
        file.flush();
        if (!file)
            throw RoomBakeError("the folder cannot be written");
    }
    fs::remove(probe, error);
}

BakedRoom bakeRoom(RoomModel room, const RoomBakeRequest& request)
{
    room.name = setName(room.name);
    checkWritableFolder(request.outputFolder);
    const fs::path folder = request.outputFolder;
    BakedRoom baked;
    baked.name = room.name;
    baked.lighting = roomLightingText(room);

    BakeStage stage(room);
    stage.camera->setFOVy(Ogre::Degree(90));
    stage.camera->setNearClipDistance(0.01f);
    stage.camera->setFarClipDistance(10);
    for (int face = 0; face < 6; ++face) {
        Ogre::Image image = stage.render(Ogre::Vector3::ZERO, kFaceViews[face].forward, kFaceViews[face].up, request.faceSize);
        image.flipAroundY();
        const std::string name = room.name + "_" + kCubeFaceNames[face] + ".png";
        writePng(folder / name, image);
        baked.files.push_back(name);
    }
    // The window is the +z wall, 2 x 2 in the cube; the camera stands 1 / depth room depths
    // (of 2) in front of it on the room's axis, and the window fills its picture.
    const float distance = 2.0f / request.depth;
    stage.camera->setFOVy(Ogre::Radian(2 * std::atan(1 / distance)));
    stage.camera->setNearClipDistance(distance + kBehindGlass);
    stage.camera->setFarClipDistance(distance + 3);
    const Ogre::Image picture =
        stage.render(Ogre::Vector3(0, 0, 1 + distance), Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Y,
                     request.pictureSize());
    const std::string pictureName = room.name + "_projected.png";
    writePng(folder / pictureName, picture);
    baked.files.push_back(pictureName);
    describe(folder, baked, request.modelFile, request.depth);
    baked.files.push_back("rooms.json");
    return baked;
}
