#include "meshes/Meshes.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <stdexcept>

#include "common/Catalogues.h"
#include "common/ExtendedCatalogue.h"

#include "meshes/MeshWriter.h"
#include "meshes/Shapes.h"

namespace {

// How each mesh of the catalogue is made, by its file name.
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
    {"RoundTower.mesh", makeRoundTower},
    {"TurnedBlock.mesh", makeTurnedBlock},
    {"ArcBuilding.mesh", makeArcBuilding},
    {"PolygonRoundTower.mesh", makePolygonRoundTower},
};

const MeshRecipe& recipeFor(const std::string& meshFile)
{
    for (const MeshRecipe& recipe : meshRecipes) {
        if (recipe.fileName == meshFile)
            return recipe;
    }
    throw std::runtime_error("no recipe makes the catalogue's mesh " + meshFile);
}

} // namespace

// The engine runs without a render system here: its managers and an in-memory buffer
// manager are all the serializer needs. The log stays quiet and writes no file.
void generateMeshes(const std::string& directory)
{
    Ogre::LogManager logManager;
    logManager.createLog("vantorel_media.log", true, false, true);
    Ogre::Root root("", "", "");
    auto* buffers = new Ogre::DefaultHardwareBufferManager();
    for (const MeshEntry& row : meshCatalogueRows())
        writeMesh(directory, row.meshFile, recipeFor(row.meshFile).make());
    for (const MeshEntry& row : extendedMeshCatalogueRows())
        writeMesh(directory, row.meshFile, recipeFor(row.meshFile).make());
    Ogre::MaterialManager::getSingleton().removeAll();
    delete buffers;
}
