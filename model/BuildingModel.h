#pragma once

#include "model/PictureCamera.h" // orbitPerRadius

#include <OgreVector.h>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/RoomGrid.h"

// A user's building as the program draws it: one list of triangles, placed on the grid.
// Facade coordinates (texture coordinate set 1) count wallFrequencies.x rooms per unit
// along a facade and wallFrequencies.y rooms per unit up it.
struct BuildingGeometry {
    std::vector<Ogre::Vector3> positions;
    std::vector<Ogre::Vector3> normals;
    std::vector<Ogre::Vector2> textureCoordinates; // set 0: the file's, or the facade coordinates
    std::vector<Ogre::Vector2> facadeCoordinates;  // set 1
    std::vector<std::uint32_t> indices;            // a triangle list

    size_t triangleCount() const { return indices.size() / 3; }
};

// Where a building's rooms come from.
enum class RoomSource {
    fileCoordinates,   // the file's second texture coordinate set, as it is
    derivedFromFacades // laid at import along each facade and up its height
};

struct ImportedBuilding {
    std::string path;
    std::string fileName;
    BuildingGeometry geometry;
    RoomSource rooms = RoomSource::derivedFromFacades;
    // How the rooms were laid, for stderr and the information overlay.
    std::string roomsText;
    // What its normals make of it where they are not the file's own faces' (none, or smoothed
    // round the bends of its walls), for stderr; empty otherwise.
    std::string normalsText;
    // Metres in one unit of the placed geometry (the file's unit, or a guess from its size).
    float metresPerUnit = 1;
    // Where the import placed it: placed = file * placedScale + placedOffset, from the
    // file's coordinates (as read, node transforms applied) to the placed geometry's.
    float placedScale = 1;
    Ogre::Vector3 placedOffset = Ogre::Vector3::ZERO;
    Ogre::Vector3 boundsMin;
    Ogre::Vector3 boundsMax;
    // The orbit the automatic camera flies round it.
    Ogre::Vector3 orbitTarget;
    float orbitRadius = 1; // orbitPerRadius times half the bounds' diagonal
};

// A file that cannot become a building; what() is the cause, without the file's name.
class BuildingImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};


// Reads an OGRE .mesh, or glTF 2.0, OBJ, FBX or Collada through the Open Asset Import
// Library, in this process. Throws BuildingImportError.
ImportedBuilding importBuilding(const std::string& path);
