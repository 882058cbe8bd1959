#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/BuildingModel.h"

// A building as it leaves the program: its triangles with facade coordinates, and the
// metres in one of its units.
struct BuildingToExport {
    std::string name; // the file it came from, or the built-in mesh's name
    BuildingGeometry geometry;
    float metresPerUnit = 1;
    std::string roomsText; // how its rooms were laid
    // From the source's coordinates to the exported metres: exported = source * sourceScale +
    // sourceOffset (the import's placing and its unit together).
    float sourceScale = 1;
    Ogre::Vector3 sourceOffset = Ogre::Vector3::ZERO;
    // The orbit the program's camera flies round it, in its units (model/PictureCamera.h).
    Ogre::Vector3 orbitTarget = Ogre::Vector3::ZERO;
    float orbitRadius = 1;
};

// The built-in meshes are made at the grid's scale, where the default rooms per unit are
// rooms defaultRoomWidthMetres wide (common/RoomGrid.h).
BuildingToExport builtInBuilding(const std::string& meshName); // the engine must run
BuildingToExport importedBuilding(const ImportedBuilding& building);

// The forms an export holds: the fully textured rooms and every extended form, in object
// space and following the facade.
std::vector<std::string> exportedForms();
// The form the description names and view.html draws first when none is asked for.
inline const char* const defaultExportForm = "VT_DiffuseCube_FullyTexturedRooms_FollowingFacade";

struct ExportSummary {
    int files = 0;
    std::uintmax_t bytes = 0;
};

// Writes building.glb, the room pictures, every form's shaders, description.json and a
// README into target (which must be new or empty), all or nothing. chosenForm is the
// form the description names first; roomSet says whose rooms the materials show. The
// engine must run. Throws ExportError.
inline const char* const generatedRoomSet = "the program's own, made by its media tool at build time";
ExportSummary exportBuilding(const BuildingToExport& building, const std::string& chosenForm,
                             const std::filesystem::path& target, const std::string& roomSet = generatedRoomSet);
