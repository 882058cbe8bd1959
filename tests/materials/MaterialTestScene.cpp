/*
 * Supplies the material tests with name lists, a ready off-screen scene and a way to change shader
 * constants. A test builds the scene, optionally sets parameters by material name, then calls
 * render and measures the image.
 */
#include "MaterialTestScene.h"

#include "common/Catalogues.h"
#include "common/ExtendedCatalogue.h"

std::vector<std::string> catalogueMaterialNames()
{
    std::vector<std::string> names;
    for (const MaterialEntry& entry : materialCatalogueRows())
        names.push_back(entry.materialName);
    return names;
}

std::vector<std::string> extendedMaterialNames()
{
    std::vector<std::string> names;
    for (const ExtendedMaterialEntry& entry : extendedMaterialCatalogueRows())
        names.push_back(entry.materialName);
    // These rows come from a separate catalogue and are appended, so callers get both kinds in one
    // list.
    for (const MaterialEntry& entry : followingFacadeMaterialRows())
        names.push_back(entry.materialName);
    return names;
}

std::vector<std::string> buildingMaterialNames()
{
    return {"VantorelledBuilding", "PolygonedBuilding/Facade", "PolygonedBuilding/Walls", "PolygonedBuilding/Floors",
            "PolygonedBuilding/Ceilings"};
}

MaterialTestScene::MaterialTestScene()
{
    // The log listener is handed over at start-up so that problems from loading are caught too.
    renderer = startMaterialRenderer(320, 240, "material_tests.log", &problems);
    showMesh(renderer, "Box.mesh");
    // In front of the z = 0 facade and to its right, level with the middle storeys.
    lookAt(renderer, Ogre::Vector3(1.45f, 0.55f, 1.25f), Ogre::Vector3(0.5f, 0.5f, -0.5f));
}

MaterialTestScene::~MaterialTestScene()
{
    // Runs before the members are destroyed, so problems still exists while the renderer shuts
    // down.
    stopMaterialRenderer(renderer);
}

Ogre::Image MaterialTestScene::render(const std::string& material)
{
    // The material stays on the mesh after the call, until another replaces it.
    useMaterial(renderer, material);
    return renderImage(renderer);
}

void setParameter(const std::string& material, const std::string& name, float value)
{
    // Changes the material itself, not one render: the value holds for later renders until it is
    // set again.
    parameterPass(material)->getFragmentProgramParameters()->setNamedConstant(name, value);
}

void setParameter(const std::string& material, const std::string& name, const Ogre::Vector3& value)
{
    parameterPass(material)->getFragmentProgramParameters()->setNamedConstant(name, value);
}
