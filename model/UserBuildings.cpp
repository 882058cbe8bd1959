/*
 * Turns the paths given with --mesh into buildings, then into catalogue rows and engine meshes.
 * The import reads each path in turn and reports its outcome on the error stream; the later steps
 * work from the returned list alone. A building's place in that list gives it its number, and
 * createUserBuildingMeshes takes its names from the same rows, so the list must keep its order
 * between building the rows and making the meshes.
 */
#include "model/UserBuildings.h"

#include <OgreMeshManager.h>
#include <chrono>
#include <ostream>

#include "common/ExtendedCatalogue.h"
#include "model/BuildingMesh.h"
#include "files/OneLineText.h"

std::vector<ImportedBuilding> importUserBuildings(const std::vector<std::string>& paths, std::ostream& errors)
{
    // Without paths the limits are not looked up, so that lookup writes nothing to the error
    // stream.
    if (paths.empty())
        return {};
    return importUserBuildings(paths, errors, importLimitsFromEnvironment(errors));
}

std::vector<ImportedBuilding> importUserBuildings(const std::vector<std::string>& paths, std::ostream& errors,
                                                  const ImportLimits& limits)
{
    std::vector<ImportedBuilding> buildings;
    for (const std::string& path : paths) {
        const auto start = std::chrono::steady_clock::now();
        try {
            // The list grows only once the import has returned: after a throw it is as it was
            // before this path.
            buildings.push_back(importBuildingInChild(path, limits));
        } catch (const BuildingImportError& error) {
            errors << "VantorelDemo: --mesh '" << oneLineText(path) << "' left out: " << oneLineText(error.what())
                   << std::endl;
            // The report below takes the last building of the list, which after a failure would be
            // an earlier path's, or none at all.
            continue;
        } catch (const std::exception& error) {
            errors << "VantorelDemo: --mesh '" << oneLineText(path) << "' left out: it cannot be read ("
                   << oneLineText(error.what()) << ")" << std::endl;
            continue;
        }
        const ImportedBuilding& building = buildings.back();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        errors << "VantorelDemo: --mesh '" << oneLineText(path) << "': " << building.geometry.triangleCount() << " triangles, "
               << building.roomsText << "; read in " << seconds << " s" << std::endl;
        if (!building.normalsText.empty())
            errors << "VantorelDemo: --mesh '" << oneLineText(path) << "' " << building.normalsText << std::endl;
    }
    return buildings;
}

MeshEntry userBuildingRow(const ImportedBuilding& building, size_t number)
{
    const std::string rooms = building.rooms == RoomSource::fileCoordinates ? "rooms from its texture coordinate set 1"
                                                                            : "rooms laid along its facades";
    // The name goes into the overlay, the logs and the results' lines: one line, as stderr's.
    const std::string name = oneLineText(building.fileName);
    // The number keeps files of the same name apart: two called house.obj become
    // UserBuilding1/house.obj and UserBuilding2/house.obj.
    return {"UserBuilding" + std::to_string(number) + "/" + name,
            name + " (" + rooms + ")",
            building.orbitTarget,
            building.orbitRadius,
            std::nullopt,
            BenchmarkMeshRole::userBuilding};
}

std::vector<MeshEntry> userBuildingRows(const std::vector<ImportedBuilding>& buildings)
{
    std::vector<MeshEntry> rows;
    // Numbers start at 1 and count the buildings read, not the paths given: if the second of three
    // paths is refused, the third becomes UserBuilding2.
    for (size_t i = 0; i < buildings.size(); ++i)
        rows.push_back(userBuildingRow(buildings[i], i + 1));
    return rows;
}

void createUserBuildingMeshes(const std::vector<ImportedBuilding>& buildings)
{
    const std::vector<MeshEntry> rows = userBuildingRows(buildings);
    for (size_t i = 0; i < buildings.size(); ++i) {
        // A mesh already registered under the name is kept, so a second call with the same list
        // makes nothing new.
        if (!Ogre::MeshManager::getSingleton().resourceExists(rows[i].meshFile))
            createBuildingMesh(rows[i].meshFile, buildings[i]);
    }
}

std::vector<std::string> userBuildingMaterials(bool extendedCatalogue)
{
    std::vector<std::string> materials = {"VT_DiffuseCube", "VT_DiffuseCube_FullyTexturedRooms"};
    if (extendedCatalogue) {
        for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
            materials.push_back(row.materialName);
        // A user's building is rarely aligned with its axes: the facade-following forms too.
        for (const MaterialEntry& row : followingFacadeMaterialRows())
            materials.push_back(row.materialName);
    }
    return materials;
}
