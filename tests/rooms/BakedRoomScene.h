#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "PictureMeasures.h"
#include "PictureScene.h"
#include "RoomCell.h"
#include "rooms/RoomModel.h"

// The fixture room baked, and drawn three ways on the box at one room per unit: the
// cube-map form, the pre-projected form, and the room itself as real polygons behind a
// window opening. The box holds one room, cell (0, 0, -1); the shader turns it over by the
// cell's hash, and so is the polygon room here. The set holds the one baked room.
enum class RoomForm { cubeMap, projected };
const char* roomFormName(RoomForm form);

// Head-on, turned, below, above and close to the box's front window.
const std::vector<ComparisonCamera>& bakedRoomCameras();

struct BakedRoomScene {
    PictureScene scene;
    std::filesystem::path folder;  // the models and the baked set below it
    RoomModel room;
    CellMirroring mirroring;
    std::string cubePolygons, picturePolygons;

    // Writes the fixture (furnished or not) under folder, bakes it into folder/baked, and
    // makes the polygon rooms.
    BakedRoomScene(int width, int height, const std::filesystem::path& folder, bool furnished = false);

    std::filesystem::path baked() const { return folder / "baked"; }

    // The polygon room as it is to agree with the form: its label render's room region and
    // plane boundaries, and its own look.
    struct Polygons {
        PixelMask region;
        PixelMask planes;
        Ogre::Image picture;
        Ogre::Image labels;
    };
    Polygons polygons(RoomForm form, const ComparisonCamera& camera);
    Polygons polygons(const std::string& mesh, const ComparisonCamera& camera);

private:
    std::map<std::pair<std::string, std::string>, Polygons> drawn;  // by mesh and camera
public:
    Ogre::Image polygonPicture(RoomForm form, const ComparisonCamera& camera);
    // The box in a material of the form, with a room set applied.
    Ogre::Image mapped(const std::string& material, const ComparisonCamera& camera);
};
