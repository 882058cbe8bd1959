#include "demo/DemoApplication.h"

#include "benchmark/BenchmarkRun.h"
#include "input/InputDispatcher.h"

DemoApplication::DemoApplication()
    : gridSize(1), currentMesh(0), currentMaterial(19), defaultWallFrequencies(2.99f, 7.99f, 2.99f),
      currentWallFrequencies(2.99f, 7.99f, 2.99f), defaultLightThreshold(0.6f), currentLightThreshold(0.6f),
      defaultAlphaPlaneDistance(0.1f), currentAlphaPlaneDistance(0.1f), defaultDisplacement(1.0f),
      currentDisplacement(1.0f), wallFrequenciesName("wallFrequencies"), lightThresholdName("lightThreshold"),
      alphaPlaneDistanceName("alphaPlaneDistance"), displacementStrengthsName("displacementStrengths"), freeCamera(0),
      orbitTime(0), benchmark(nullptr), infoPage(0),
      scheduledBenchmarkDelay(0), quitAfterBenchmark(false)
{
    meshCatalogue.push_back({"Box.mesh", "Box", Ogre::Vector3(0.5f, 0.5f, -0.5f), 2.0f});
    meshCatalogue.push_back({"Cylinder.mesh", "Cylinder", Ogre::Vector3(0, 0.5f, 0), 1.9f});
    meshCatalogue.push_back({"Sphere.mesh", "Sphere", Ogre::Vector3(0, 0, 0), 1.4f});
    meshCatalogue.push_back({"ManyBuildings.mesh", "Many buildings in one mesh", Ogre::Vector3(15.5f, 1.5f, -15.5f), 22.1f});
    meshCatalogue.push_back({"PolygonedBuilding.mesh", "Not vantorelled building", Ogre::Vector3(0.5f, 1.5f, -0.5f), 3.65f});
    meshCatalogue.push_back({"BoxHigh.mesh", "Vantorelled building", Ogre::Vector3(0.5f, 1.5f, -0.5f), 3.65f});

    addMaterial("VT_Ceiling", "Interior ceilings only");
    addMaterial("VT_CeilingFloor", "Interior ceilings and floors only");
    addMaterial("Reflector", "Cube reflections only");
    addMaterial("VT_DiffuseCube", "Diffuse map and reflections and no vantorel");
    addMaterial("VT_DiffuseCube_Ceiling", "Diffuse map, reflections and interior ceilings");
    addMaterial("VT_DiffuseCube_CeilingFloor", "Diffuse map, reflections and interior ceilings and floors");
    addMaterial("VT_UntexturedRooms", "Untextured rooms");
    addMaterial("VT_DiffuseCube_UntexturedRooms", "Diffuse map, reflections and untextured rooms");
    addMaterial("VT_UniformTexturedRooms", "Uniformly textured rooms");
    addMaterial("VT_DiffuseCube_UniformTexturedRooms", "Diffuse map, reflections and uniformly textured rooms");
    addMaterial("VT_CeilingTexturedRooms", "Ceiling textured rooms");
    addMaterial("VT_DiffuseCube_CeilingTexturedRooms", "Diffuse map, reflections and ceiling textured rooms");
    addMaterial("VT_FullyTexturedRooms", "Fully textured rooms (256x256)");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms", "Diffuse map, reflections and fully textured rooms (256x256)");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms64", "Diffuse map, reflections and fully textured rooms (64x64)");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms16", "Diffuse map, reflections and fully textured rooms (16x16)");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms_EarlyZOut",
                "Diffuse map, reflections and fully textured rooms (256x256); early z-out");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms_OtherTextures",
                "Diffuse map, reflections and fully textured rooms, with other textures");
    addMaterial("VT_VariationTexturedRooms", "Fully textured rooms with texture randomisation");
    addMaterial("VT_DiffuseCube_VariationTexturedRooms",
                "Diffuse map, reflections and Fully textured rooms with texture randomisation");
    addMaterial("VT_FullyTexturedRooms_LightVariation", "Fully textured rooms with variations in lighting");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms_LightVariation",
                "Diffuse map, reflections and fully textured rooms with variations in lighting");
    addMaterial("VT_FullyTexturedRooms_AlphaPlane", "Fully textured rooms with alpha planes");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms_AlphaPlane",
                "Diffuse map, reflections and fully textured rooms with alpha planes");
    addMaterial("VT_FullyTexturedRooms_AlphaPlane_LightVariation",
                "Fully textured rooms with alpha planes and variations in lighting");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms_AlphaPlane_LightVariation",
                "Diffuse map, reflections and fully textured rooms with alpha planes and variations in lighting");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms_AlphaPlane_LightVariation_OtherTextures",
                "Diffuse map, reflections and fully textured rooms with alpha planes and variations in lighting, "
                "with other textures");
    addMaterial("VT_FullyTexturedRooms_DisplacedWalls", "Fully textured rooms with displaced walls");
    addMaterial("VT_DiffuseCube_FullyTexturedRooms_DisplacedWalls",
                "Diffuse map, reflections and fully textured rooms with displaced walls");
}

DemoApplication::~DemoApplication()
{
    // The benchmark goes first so its abort note is logged while grid and engine exist.
    delete benchmark;
    benchmark = nullptr;
    destroyGrid();
    // The dispatcher needs the engine root to be made; when the root never came to
    // be, there is no dispatcher and nothing to remove.
    if (root || InputDispatcher::exists())
        InputDispatcher::getSingleton()->removeKeyListener(this);
}

int DemoApplication::meshCount() const
{
    return int(meshCatalogue.size());
}

int DemoApplication::materialCount() const
{
    return int(materialCatalogue.size());
}

std::string DemoApplication::currentMaterialName() const
{
    return materialCatalogue[currentMaterial].materialName;
}

void DemoApplication::addMaterial(const std::string& materialName, const std::string& description)
{
    materialCatalogue.push_back({materialName, description});
}
