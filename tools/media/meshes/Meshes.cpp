#include "meshes/Meshes.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include "meshes/MeshWriter.h"
#include "meshes/Shapes.h"

namespace {

struct MeshRecipe {
    const char* fileName;
    std::vector<MeshPart> (*make)();
};

const MeshRecipe meshRecipes[] = {
    {"Box.mesh", makeUnitBox},
    {"Cylinder.mesh", makeCylinder},
    {"Sphere.mesh", makeSphere},
    {"ManyBuildings.mesh", makeManyBuildings},
    {"PolygonedBuilding.mesh", makePolygonedBuilding},
    {"BoxHigh.mesh", makeBoxHigh},
};

} // namespace

// The engine runs without a render system here: its managers and an in-memory buffer
// manager are all the serializer needs. The log stays quiet and writes no file.
void generateMeshes(const std::string& directory)
{
    Ogre::LogManager logManager;
    logManager.createLog("vantorel_media.log", true, false, true);
    Ogre::Root root("", "", "");
    auto* buffers = new Ogre::DefaultHardwareBufferManager();
    for (const MeshRecipe& recipe : meshRecipes)
        writeMesh(directory, recipe.fileName, recipe.make());
    Ogre::MaterialManager::getSingleton().removeAll();
    delete buffers;
}
