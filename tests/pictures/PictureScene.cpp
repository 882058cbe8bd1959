/*
 * Turns descriptions of pictures (mesh, material, eye and target) into rendered images. The view
 * and camera functions fill in plain values; a PictureScene holds the engine and draws them, each
 * render first putting up the view's mesh, material and camera through show. Label renders then
 * swap the materials of the entity just shown, so labelling must come after show. For the polygon
 * round tower, roundTowerEntry works out on the CPU which side each pixel looks through, and one
 * render per side found is composed by that map.
 */
#include "PictureScene.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "demo/GridSelection.h"
#include "common/ExtendedCatalogue.h"
#include "meshes/RoundTower.h"

namespace {

const Ogre::String kLabelGroup = "PictureLabels";

// Where each catalogue mesh other than the box is seen from: on its orbit, a little above.
Ogre::Vector3 orbitEye(const MeshEntry& entry, float height)
{
    // The offset is about one orbit radius long, as 0.75² + 0.66² is 0.998: a radius of 2 moves
    // the eye by (1.5, 0, 1.32). Its y then gives way to height.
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

// A view's name is also the file name of its reference picture, so names must be unique, and
// renaming a view leaves its old reference without a view, which fails ReferenceImageTest.
std::vector<PictureView> referenceViews()
{
    const GridSelection catalogue(meshCatalogueRows(), materialCatalogueRows());
    std::vector<PictureView> views;
    // The box from its front right corner, so the front and right facades show rooms.
    const Ogre::Vector3 boxEye(1.72f, 0.28f, 0.78f), boxTarget(0.47f, 0.53f, -0.5f);
    for (size_t i = 0; i < catalogue.materialCatalogue.size(); ++i) {
        const std::string& material = catalogue.materialCatalogue[i].materialName;
        // Padded to two digits so the files sort in catalogue order: row 7 gives 07_, row 13 gives
        // 13_. The number is the row's place, so a row inserted earlier renames those after it.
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
        // The box has its views above, and a mesh that takes no catalogue material has no use for
        // startMaterial.
        if (entry.meshFile == "Box.mesh" || !catalogue.meshUsesMaterials(i))
            continue;
        // A target at y 1 with an orbit radius of 2 is seen from y 1.6.
        const float height = entry.target.y + 0.3f * entry.orbitRadius;
        const std::string name = entry.meshFile.substr(0, entry.meshFile.find('.'));
        views.push_back({name, entry.meshFile, startMaterial, orbitEye(entry, height), entry.target});
    }
    // The rooms that follow the facade on the round tower and the turned block, each of
    // them from one camera; and the curved building.
    const Ogre::Vector3 roundEye(2.3f, 1.3f, 1.2f), roundTarget(1.0f, 1.0f, -1.0f);
    const Ogre::Vector3 blockEye(3.3f, 0.9f, 0.3f), blockTarget(0.5f, 1.0f, -0.5f);
    for (const MaterialEntry& entry : followingFacadeMaterialRows()) {
        views.push_back({"RoundTower_" + entry.materialName, "RoundTower.mesh", entry.materialName, roundEye, roundTarget});
        views.push_back(
            {"TurnedBlock_" + entry.materialName, "TurnedBlock.mesh", entry.materialName, blockEye, blockTarget});
    }
    views.push_back({"ArcBuilding_VT_DiffuseCube_CubeMapRooms_FollowingFacade", "ArcBuilding.mesh",
                     "VT_DiffuseCube_CubeMapRooms_FollowingFacade", Ogre::Vector3(1.2f, 1.1f, 2.6f),
                     Ogre::Vector3(0.0f, 0.7f, -0.3f)});
    return views;
}

// The height 1.56 is near the middle of that storey: 1.56 * 7.99 is 12.46, halfway through storey
// 12 counted from 0.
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
    // Row 13 is taken by position, counted from 0: the catalogue needs at least 14 rows, and
    // inserting one before it changes which material is compared.
    const GridSelection catalogue(meshCatalogueRows(), materialCatalogueRows());
    return {camera.name + " row 13", "BoxHigh.mesh", catalogue.materialCatalogue[13].materialName, camera.eye,
            camera.target};
}

std::vector<ComparisonCamera> roundTowerCameras()
{
    // The tower stands round (1, 0, -1); its ninth storey spans y 1.00 to 1.13.
    const Ogre::Vector3 axis(1.0f, 1.06f, -1.0f);
    return {
        {"tower-head-on", Ogre::Vector3(1.0f, 1.06f, 1.4f), axis},
        {"tower-turned", Ogre::Vector3(2.9f, 1.3f, 0.2f), axis},
        {"tower-below", Ogre::Vector3(0.03f, 0.75f, 0.69f), Ogre::Vector3(0.58f, 1.1f, -0.26f)},
        {"tower-above", Ogre::Vector3(2.2f, 1.9f, -2.6f), axis},
        {"tower-close", Ogre::Vector3(1.5f, 1.06f, 0.35f), axis},
    };
}

PictureView polygonRoundTower(const ComparisonCamera& camera)
{
    return {camera.name + " polygon tower", "PolygonRoundTower.mesh", "", camera.eye, camera.target};
}

PictureView roundTowerFollowingFacade(const ComparisonCamera& camera)
{
    return {camera.name + " following the facade", "RoundTower.mesh",
            "VT_DiffuseCube_FullyTexturedRooms_FollowingFacade", camera.eye, camera.target};
}

PictureView roundTowerObjectSpace(const ComparisonCamera& camera)
{
    return {camera.name + " object space", "RoundTower.mesh", "VT_DiffuseCube_FullyTexturedRooms", camera.eye,
            camera.target};
}

PictureScene::PictureScene(int width, int height, const std::string& logFile)
{
    // The engine comes first, as the resource manager's singleton exists only once it runs.
    // Initialising the group then parses the label material scripts that labelParts looks up.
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
    labelParts();
    return renderImage(renderer);
}

void PictureScene::labelParts()
{
    for (Ogre::SubEntity* part : renderer.entity->getSubEntities()) {
        // The name alone decides, so labelling relies on the materials show has just put back. A
        // name ending in _FollowingFacade counts as facade too.
        const bool facade = part->getMaterialName().find("Facade") != std::string::npos;
        if (facade) {
            // The facade's own depth bias decides what shows along the planes ending on it.
            const Ogre::Pass* own = part->getMaterial()->getTechnique(0)->getPass(0);
            // One label material serves every facade part and outlives the view, so its bias is
            // set anew on each labelling.
            Ogre::MaterialPtr labelMaterial =
                Ogre::MaterialManager::getSingleton().getByName("PictureLabels/Facade", kLabelGroup);
            Ogre::Pass* label = labelMaterial->getTechnique(0)->getPass(0);
            label->setDepthBias(own->getDepthBiasConstant(), own->getDepthBiasSlopeScale());
        }
        part->setMaterialName(facade ? "PictureLabels/Facade" : "PictureLabels/Room", kLabelGroup);
    }
}

// Clips the ray against the planes of the tower's sides, as for any convex solid: it is inside
// from the last plane it enters by to the first it leaves by. Entries at 1.2 and 1.5 with exits at
// 3.0 and 2.4 give the stretch 1.5 to 2.4.
TowerEntry roundTowerEntry(const Ogre::Camera& camera, float x, float y)
{
    const Ogre::Ray ray = camera.getCameraToViewportRay(x, y);
    // Starting at 0 leaves out planes behind the ray's origin.
    float enter = 0, leave = std::numeric_limits<float>::max();
    int side = -1;
    for (int i = 0; i < roundTower::sides; ++i) {
        const Ogre::Vector3 normal = roundTower::sideNormal(i);
        const float towards = ray.getDirection().dotProduct(normal);
        // With the corner at -2 along the normal and towards -0.8, t is 2.5. For a ray parallel to
        // the side, towards is 0 and neither branch below uses t.
        const float t = (roundTower::corner(i) - ray.getOrigin()).dotProduct(normal) / towards;
        if (towards < 0 && t > enter) {
            enter = t;
            side = i;
        } else if (towards > 0) {
            leave = std::min(leave, t);
        }
    }
    const Ogre::Vector3 at = ray.getPoint(enter);
    // The planes have no upper or lower end, so the height is checked at the entry point; a ray
    // coming in through the roof crosses its side plane above the tower and gets -1.
    if (side < 0 || enter >= leave || at.y < 0 || at.y > float(roundTower::height))
        return {-1, at};
    return {side, at};
}

namespace {
// The side of the round tower whose facade the ray through each pixel enters by.
std::vector<int> roundTowerSides(const Ogre::Camera& camera, size_t width, size_t height)
{
    // Row by row, like the loops that read it, and sampled at pixel centres: column 0 of 320 looks
    // through x = 0.5 / 320.
    std::vector<int> sides(width * height, -1);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x)
            sides[y * width + x] =
                roundTowerEntry(camera, (float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height)).side;
    return sides;
}
}  // namespace

Ogre::Image PictureScene::renderPolygonRoundTower(const PictureView& view, bool labels)
{
    show(renderer, view);
    // The base picture: pixels whose ray enters by no side keep it, in the tower's own look even
    // when labels is set.
    Ogre::Image composed = renderImage(renderer);
    const size_t width = composed.getWidth(), height = composed.getHeight();
    // Worked out once, since each later show sets the same camera.
    const std::vector<int> sides = roundTowerSides(*renderer.camera, width, height);
    for (int side = 0; side < roundTower::sides; ++side) {
        if (std::find(sides.begin(), sides.end(), side) == sides.end())
            continue;
        show(renderer, view);
        if (labels)
            labelParts();
        // Part 0 is the facade; side i's room is parts 1 + 3i to 3 + 3i.
        const unsigned parts = unsigned(renderer.entity->getNumSubEntities());
        // Parts 4 to 6 give (k - 1) / 3 = 1, side 1's room. Part 0 is left visible so the facade
        // still covers what lies behind it.
        for (unsigned k = 1; k < parts; ++k)
            renderer.entity->getSubEntity(k)->setVisible(int(k - 1) / 3 == side);
        const Ogre::Image alone = renderImage(renderer);
        for (size_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < width; ++x) {
                if (sides[y * width + x] == side)
                    composed.setColourAt(alone.getColourAt(x, y, 0), x, y, 0);
            }
        }
    }
    return composed;
}

Ogre::Image loadPng(const std::string& path)
{
    Ogre::Image image;
    // On the heap because the data stream takes ownership (its last argument, true) and deletes
    // the file on closing; only the failure path deletes it here.
    auto* file = new std::ifstream(path, std::ios::binary);
    if (!*file) {
        delete file;
        // An empty image, 0 by 0, which the reference test sees as a size mismatch.
        return image;
    }
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(path, file, true));
    image.load(stream, "png");
    return image;
}
