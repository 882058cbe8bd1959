#pragma once

#include <string>
#include <vector>

#include "BuildingRooms.h"
#include "RoomCell.h"

// The polygon rooms of a building drawn with one facade-following form's own pictures:
// every room box that createBuildingRooms lays, each room cell's surfaces textured with what
// the form shows of that cell (RoomCell.h): the faces of the cube-map room it picks, turned
// over as it turns them, its pre-projected picture mapped onto the box as the picture's
// camera saw it, or its surfaces' tiles of the room atlas (the one room's, or those each
// room picks), lit as the form lights them;
// its lights on or off and their tint; the curtain or blind a little behind the glass and the
// cut-out standing in the room, as real quads at the form's depths; and glass in the
// windows, reflecting the form's sky as the form's glass does.
//
// What the form reads, it reads from the material: the programs' defines say which pictures
// and layers it draws, their parameters the room count, the lit share and the cut-out's depth.
enum class RoomPictures { cubeFaces, projected, surfaceTiles, variantTiles };
struct FormLook {
    std::string material;
    RoomPictures pictures = RoomPictures::cubeFaces;
    FormChoices choices;
    float alphaPlaneDistance = 0;  // the cut-out's plane, in facade units behind the glass
    Ogre::TexturePtr rooms, layers, sky;  // the material's own room map, layer map and sky
    float glassReflects = 0;  // the share of the sky the glass reflects head-on
};
// Throws std::runtime_error for a material whose pictures are not drawn here.
FormLook formLook(const std::string& material);
// Whether formLook draws the material's pictures: cube maps, pre-projected images or a room
// atlas.
bool drawnInOwnPictures(const std::string& material);

struct FormRooms {
    std::string mesh;
    std::vector<int> partFacade;  // per submesh, the flat facade it stands behind
    std::vector<int> partQueue;   // per submesh, its render queue: rooms, then cloth, then cut-outs
    // The materials that read their pictures at the rooms' level, and per flat facade the
    // map from world to its rooms (across, storeys up, room depths in) they take it by.
    std::vector<std::string> levelled;
    std::vector<Ogre::Matrix4> worldToRoom;
};
FormRooms createFormRooms(const BuildingRooms& rooms, const FormLook& look, const std::string& name,
                          const Ogre::Vector3& frequencies);

// What the camera sees of the form's polygon rooms, composed facade by facade as
// renderPolygonRooms composes them (its facadeAt); pixels off the facades are its polygon
// render's.
Ogre::Image renderFormRooms(PictureScene& scene, const FormRooms& rooms, const PolygonPictures& polygon,
                            const ComparisonCamera& camera);
