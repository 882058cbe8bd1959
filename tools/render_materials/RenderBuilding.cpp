#include <cstdio>
#include <filesystem>
#include <iostream>

#include "MaterialRenderer.h"
#include "common/ExtendedCatalogue.h"
#include "model/PictureCamera.h"
#include "model/UserBuildings.h"

// Usage, from the run directory:
//   render_building FILE <directory>
// The user's building with the fully textured rooms, then with each extended material,
// then with each form that follows the facade: NN_<material> (<rooms>).png at 400 x 300 from one camera on its orbit, a little above its middle.
// Status 1 when the file cannot be read (the cause is on stderr).
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE <directory>\n", argv[0]);
        return 2;
    }
    const std::vector<ImportedBuilding> buildings = importUserBuildings({argv[1]}, std::cerr);
    if (buildings.empty())
        return 1;
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    MaterialRenderer renderer = startMaterialRenderer(400, 300, (out / "render_building.log").string());
    createUserBuildingMeshes(buildings);
    const MeshEntry row = userBuildingRow(buildings[0], 1);

    // Each form twice where it can: in object space, and following the rooms laid along the
    // building's facades (or its own second texture coordinate set).
    struct Tile {
        std::string material;
        const char* rooms;
    };
    std::vector<Tile> tiles = {{"VT_DiffuseCube_FullyTexturedRooms", "object space"}};
    for (const ExtendedMaterialEntry& entry : extendedMaterialCatalogueRows())
        tiles.push_back({entry.materialName, "object space"});
    for (const MaterialEntry& entry : followingFacadeMaterialRows())
        tiles.push_back({entry.materialName, "along the facade"});
    // From the front right, as the program's orbit starts, a little below the top.
    const Ogre::Vector3 eye = pictureEye(row.target, row.orbitRadius);
    showMesh(renderer, row.meshFile);
    for (size_t i = 0; i < tiles.size(); ++i) {
        useMaterial(renderer, tiles[i].material);
        lookAt(renderer, eye, row.target);
        char file[256];
        // The label names the form once: "_FollowingFacade" is said by "(along the facade)".
        const std::string form = tiles[i].material.substr(0, tiles[i].material.find("_FollowingFacade"));
        std::snprintf(file, sizeof file, "%02zu_%s (%s).png", i, form.c_str(), tiles[i].rooms);
        renderImage(renderer).save((out / file).string());
        std::printf("%s\n", file);
    }
    stopMaterialRenderer(renderer);
    return 0;
}
