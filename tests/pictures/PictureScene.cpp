#include "PictureScene.h"

#include <fstream>

#include "demo/GridSelection.h"
#include "demo/ExtendedCatalogue.h"

namespace {

const Ogre::String kLabelGroup = "PictureLabels";

// Where each catalogue mesh other than the box is seen from: on its orbit, a little above.
Ogre::Vector3 orbitEye(const MeshEntry& entry, float height)
{
    const Ogre::Vector3 eye = entry.target + Ogre::Vector3(0.75f, 0.0f, 0.66f) * entry.orbitRadius;
    return Ogre::Vector3(eye.x, height, eye.z);
}

void show(MaterialRenderer& renderer, const PictureView& view)
{
    // A new entity each time, so the mesh's own materials come back after another view's.
    showMesh(renderer, view.mesh);
    if (!view.material.empty())
        useMaterial(renderer, view.material);
    lookAt(renderer, view.eye, view.target);
}

}  // namespace

std::vector<PictureView> referenceViews()
{
    const GridSelection catalogue(meshCatalogueRows(), materialCatalogueRows());
    std::vector<PictureView> views;
    // The box from its front right corner, so the front and right facades show rooms.
    const Ogre::Vector3 boxEye(1.72f, 0.28f, 0.78f), boxTarget(0.47f, 0.53f, -0.5f);
    for (size_t i = 0; i < catalogue.materialCatalogue.size(); ++i) {
        const std::string& material = catalogue.materialCatalogue[i].materialName;
        const std::string index = (i < 10 ? "0" : "") + std::to_string(i) + "_";
        views.push_back({index + material, "Box.mesh", material, boxEye, boxTarget});
    }
    // The extended rows by name alone, so a material added to the catalogue renames none of them.
    for (const ExtendedMaterialEntry& entry : extendedMaterialCatalogueRows())
        views.push_back({"Extended_" + entry.materialName, "Box.mesh", entry.materialName, boxEye, boxTarget});
    const Ogre::Vector3 towerEye(2.6f, 1.2f, 2.1f), towerTarget(0.5f, 1.45f, -0.5f);
    views.push_back({"VantorelledBuilding", "BoxHigh.mesh", "", towerEye, towerTarget});
    views.push_back({"PolygonedBuilding", "PolygonedBuilding.mesh", "", towerEye, towerTarget});
    const std::string startMaterial = catalogue.currentMaterialEntry().materialName;
    for (int i = 0; i < int(catalogue.meshCatalogue.size()); ++i) {
        const MeshEntry& entry = catalogue.meshCatalogue[i];
        if (entry.meshFile == "Box.mesh" || !catalogue.meshUsesMaterials(i))
            continue;
        const float height = entry.target.y + 0.3f * entry.orbitRadius;
        const std::string name = entry.meshFile.substr(0, entry.meshFile.find('.'));
        views.push_back({name, entry.meshFile, startMaterial, orbitEye(entry, height), entry.target});
    }
    return views;
}

std::vector<ComparisonCamera> comparisonCameras()
{
    // The middle storey of the tower spans y 1.50 to 1.63 (7.99 storeys per unit).
    return {
        {"head-on", Ogre::Vector3(0.5f, 1.56f, 1.6f), Ogre::Vector3(0.5f, 1.56f, 0.0f)},
        {"corner", Ogre::Vector3(1.8f, 1.7f, 1.3f), Ogre::Vector3(0.5f, 1.56f, -0.5f)},
        {"below-middle-storey", Ogre::Vector3(0.6f, 1.25f, 1.1f), Ogre::Vector3(0.5f, 1.6f, 0.0f)},
        {"above-middle-storey", Ogre::Vector3(0.6f, 1.9f, 1.1f), Ogre::Vector3(0.5f, 1.56f, 0.0f)},
        {"close", Ogre::Vector3(0.35f, 1.56f, 0.45f), Ogre::Vector3(0.5f, 1.56f, -0.2f)},
        {"far", Ogre::Vector3(3.5f, 2.2f, 5.5f), Ogre::Vector3(0.5f, 1.5f, -0.5f)},
    };
}

PictureView polygonedBuilding(const ComparisonCamera& camera)
{
    return {camera.name + " polygoned", "PolygonedBuilding.mesh", "", camera.eye, camera.target};
}

PictureView mappedBuilding(const ComparisonCamera& camera)
{
    return {camera.name + " mapped", "BoxHigh.mesh", "", camera.eye, camera.target};
}

PictureView mappedBuildingWithCatalogueRooms(const ComparisonCamera& camera)
{
    const GridSelection catalogue(meshCatalogueRows(), materialCatalogueRows());
    return {camera.name + " row 13", "BoxHigh.mesh", catalogue.materialCatalogue[13].materialName, camera.eye,
            camera.target};
}

PictureScene::PictureScene(int width, int height, const std::string& logFile)
{
    renderer = startMaterialRenderer(width, height, logFile);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(PICTURE_RESOURCES, "FileSystem", kLabelGroup);
    groups.initialiseResourceGroup(kLabelGroup);
}

PictureScene::~PictureScene()
{
    stopMaterialRenderer(renderer);
}

Ogre::Image PictureScene::render(const PictureView& view)
{
    show(renderer, view);
    return renderImage(renderer);
}

Ogre::Image PictureScene::renderLabels(const PictureView& view)
{
    show(renderer, view);
    for (Ogre::SubEntity* part : renderer.entity->getSubEntities()) {
        const bool facade = part->getMaterialName().find("Facade") != std::string::npos;
        if (facade) {
            // The facade's own depth bias decides what shows along the planes ending on it.
            const Ogre::Pass* own = part->getMaterial()->getTechnique(0)->getPass(0);
            Ogre::MaterialPtr labelMaterial =
                Ogre::MaterialManager::getSingleton().getByName("PictureLabels/Facade", kLabelGroup);
            Ogre::Pass* label = labelMaterial->getTechnique(0)->getPass(0);
            label->setDepthBias(own->getDepthBiasConstant(), own->getDepthBiasSlopeScale());
        }
        part->setMaterialName(facade ? "PictureLabels/Facade" : "PictureLabels/Room", kLabelGroup);
    }
    return renderImage(renderer);
}

Ogre::Image loadPng(const std::string& path)
{
    Ogre::Image image;
    auto* file = new std::ifstream(path, std::ios::binary);
    if (!*file) {
        delete file;
        return image;
    }
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(path, file, true));
    image.load(stream, "png");
    return image;
}
