#include <cstdio>
#include <filesystem>

#include "MaterialRenderer.h"
#include "common/Catalogues.h"

// Usage: render_materials <output directory> [width height [mesh]]
// Run from the run directory. Writes NN_<material>.png for every catalogue material: the
// box seen from a corner so two facades show their rooms, or another catalogue mesh seen
// from street level on its orbit.
int main(int argc, char** argv)
{
    if (argc < 2 || argc == 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s <output directory> [width height [mesh]]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const int width = argc >= 4 ? std::atoi(argv[2]) : 320;
    const int height = argc >= 4 ? std::atoi(argv[3]) : 240;
    const std::string mesh = argc == 5 ? argv[4] : "Box.mesh";
    std::filesystem::create_directories(out);

    MaterialRenderer renderer = startMaterialRenderer(width, height, (out / "render_materials.log").string());
    showMesh(renderer, mesh);
    lookAt(renderer, Ogre::Vector3(1.72f, 0.28f, 0.78f), Ogre::Vector3(0.47f, 0.53f, -0.5f));
    for (const MeshEntry& entry : meshCatalogueRows()) {
        if (entry.meshFile != mesh || mesh == "Box.mesh")
            continue;
        const Ogre::Vector3 eye = entry.target + Ogre::Vector3(0.75f, 0.0f, 0.66f) * entry.orbitRadius;
        lookAt(renderer, Ogre::Vector3(eye.x, 0.5f, eye.z), entry.target);
    }
    const std::vector<MaterialEntry>& materials = materialCatalogueRows();
    for (size_t i = 0; i < materials.size(); ++i) {
        const std::string& name = materials[i].materialName;
        useMaterial(renderer, name);
        char file[256];
        std::snprintf(file, sizeof file, "%02zu_%s.png", i, name.c_str());
        renderImage(renderer).save((out / file).string());
        std::printf("%s\n", file);
    }
    stopMaterialRenderer(renderer);
    return 0;
}
