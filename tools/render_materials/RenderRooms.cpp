#include <cstdio>
#include <filesystem>
#include <iostream>

#include "MaterialRenderer.h"
#include "common/ExtendedCatalogue.h"
#include "model/UserBuildings.h"
#include "rooms/UserRooms.h"

// Usage, from the run directory:
//   render_rooms DIR <directory> [FILE]
// The room set DIR (as --rooms reads it) in each form that reads room pictures, each beside
// the same form with the program's own rooms: NN_<material>.png at 400 x 300. On the box, or
// on the building FILE (as --mesh reads it) from one camera on its orbit. Status 1 when the
// set or the file cannot be used (the cause is on stderr).
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s DIR <directory> [FILE]\n", argv[0]);
        return 2;
    }
    std::vector<ImportedBuilding> buildings;
    if (argc == 4) {
        buildings = importUserBuildings({argv[3]}, std::cerr);
        if (buildings.empty())
            return 1;
    }
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    MaterialRenderer renderer = startMaterialRenderer(400, 300, (out / "render_rooms.log").string());
    const std::string shown = useUserRooms(argv[1], std::cerr);
    if (shown.rfind("the program's own", 0) == 0) {
        stopMaterialRenderer(renderer);
        return 1;
    }

    std::string mesh = "Box.mesh";
    Ogre::Vector3 target(0.5f, 0.5f, -0.5f);
    Ogre::Vector3 eye(1.45f, 0.55f, 1.25f);
    if (!buildings.empty()) {
        createUserBuildingMeshes(buildings);
        const MeshEntry row = userBuildingRow(buildings[0], 1);
        mesh = row.meshFile;
        target = row.target;
        eye = row.target + Ogre::Vector3(0.7f, 0.25f, 0.65f) * row.orbitRadius * 1.1f;
    }
    showMesh(renderer, mesh);
    std::vector<std::string> materials;
    for (const ExtendedMaterialEntry& entry : extendedMaterialCatalogueRows()) {
        materials.push_back(entry.materialName);
        materials.push_back(entry.materialName + generatedRoomsSuffix);
    }
    // On a building of the user's own the rooms follow its facades: the extended forms'
    // facade-following rows (the atlas forms read no room set).
    if (!buildings.empty()) {
        for (const MaterialEntry& entry : followingFacadeMaterialRows())
            for (const ExtendedMaterialEntry& form : extendedMaterialCatalogueRows())
                if (objectSpaceFormOf(entry.materialName) == form.materialName)
                    materials.push_back(entry.materialName);
    }
    for (size_t i = 0; i < materials.size(); ++i) {
        useMaterial(renderer, materials[i]);
        lookAt(renderer, eye, target);
        char file[256];
        std::snprintf(file, sizeof file, "%02zu_%s.png", i, materials[i].c_str());
        renderImage(renderer).save((out / file).string());
        std::printf("%s\n", file);
    }
    stopMaterialRenderer(renderer);
    return 0;
}
