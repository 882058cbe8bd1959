#pragma once

#include <string>
#include <vector>

#include "PictureScene.h"
#include "RoomAgreement.h"
#include "model/BuildingModel.h"

// A user's building drawn two ways and compared: its rooms mapped by a facade-following
// form, and real polygon rooms behind every flat facade, laid by the import's own division
// of its walls into rooms and storeys (divideFacades), not read from the mapped
// coordinates. Each room is a box as wide as a room, a storey high and as deep as the
// mapping casts it (width x frequencies.x / frequencies.z): walls, floor and ceiling.
//
// The boxes behind neighbouring facades overlap towards the corners, as the mapped rooms
// do, so a window may show only its own room: each flat facade is drawn with its own
// rooms alone, and each pixel taken from the facade the view ray enters the building by.
// The rooms of one flat facade, as the division lays them: rooms counted across from the
// facade's left edge on from firstRoom, storeys up from the base, depth in from its plane.
struct RoomFrame {
    Ogre::Vector3 along, up, normal;
    float minS, firstRoom, width, base, storey, plane, depth;

    Ogre::Vector3 at(double across, double upward, double inward) const
    {
        return along * float(minS + (across - firstRoom) * width) + up * float(base + upward * storey) +
               normal * float(plane - inward * depth);
    }
};

// A flat facade's frame and its extent, in rooms across and storeys up.
struct FacadeRooms {
    RoomFrame frame;
    double acrossBegin, acrossEnd, upBegin, upEnd;
};

struct BuildingRooms {
    std::string mappedMesh;   // the building as the program draws it
    std::string facadesMesh;  // its triangles, one part per flat facade and one for the rest
    std::string polygonMesh;  // per flat facade: its facade with windows; then its walls, floors, ceilings
    int facades = 0;
    std::vector<FacadeRooms> laid;  // per flat facade
};

// Makes the three meshes of an imported building whose rooms were laid at import; the
// engine must run. Throws std::runtime_error for a building with its own facade coordinates.
BuildingRooms createBuildingRooms(const ImportedBuilding& building, const std::string& name,
                                  const Ogre::Vector3& frequencies);

// Five cameras round the building's bounds: head-on, turned, from below a storey, from
// above, and close.
std::vector<ComparisonCamera> buildingCameras(const ImportedBuilding& building);

// What one camera sees of the polygon rooms, composed facade by facade.
struct PolygonPictures {
    Ogre::Image labels;   // facade black, room planes by orientation
    Ogre::Image polygon;  // the rooms in their own look
    PixelMask region;     // room pixels, kRegionMargin in from the windows' borders
    PixelMask planes;     // boundaries between room planes
    std::vector<int> facadeAt;  // per pixel: the flat facade its view ray enters by, or -1
};
PolygonPictures renderPolygonRooms(PictureScene& scene, const BuildingRooms& rooms, const ComparisonCamera& camera);

// The mapped building with a material, from the camera.
Ogre::Image renderMappedRooms(PictureScene& scene, const BuildingRooms& rooms, const std::string& material,
                              const ComparisonCamera& camera);
