#include "demo/DemoApplication.h"

#include <string>

namespace {
// Out-of-range indices (negative ones included, read as unsigned) select the last row.
int clampToLastRow(int index, size_t rows)
{
    if (rows == 0 || size_t(unsigned(index)) >= rows)
        return int(rows) - 1;
    return index;
}

int nextIndex(int current, size_t rows, bool forward)
{
    const unsigned n = unsigned(rows);
    return int(forward ? (unsigned(current) + 1) % n : (unsigned(current) + n - 1) % n);
}
}

bool DemoApplication::meshUsesMaterials(int index) const
{
    const std::string& meshFile = meshCatalogue[index].meshFile;
    return meshFile != "PolygonedBuilding.mesh" && meshFile != "BoxHigh.mesh";
}

void DemoApplication::buildGrid()
{
    destroyGrid();
    Ogre::SceneNode* rootNode = sceneManager->getRootSceneNode();
    const std::string& meshFile = meshCatalogue[currentMesh].meshFile;
    for (int i = 0; i < gridSize; ++i) {
        for (int j = 0; j < gridSize; ++j) {
            const std::string stem = "Object_" + std::to_string(i) + "_" + std::to_string(j) + "_";
            Ogre::SceneNode* node =
                rootNode->createChildSceneNode(stem + "SceneNode", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
            Ogre::Entity* entity = sceneManager->createEntity(stem + "Entity", meshFile);
            node->setPosition(Ogre::Vector3(float(2 * i), 0.0f, float(-2 * j)));
            node->attachObject(entity);
            gridNodes.push_back(node);
            gridEntities.push_back(entity);
        }
    }
    applyMaterial();
}

void DemoApplication::destroyGrid()
{
    for (size_t k = 0; k < gridEntities.size(); ++k) {
        if (gridEntities[k]->isAttached())
            gridNodes[k]->detachObject(gridEntities[k]);
        sceneManager->destroyEntity(gridEntities[k]);
    }
    gridEntities.clear();
    for (Ogre::SceneNode* node : gridNodes)
        node->getParentSceneNode()->removeAndDestroyChild(node->getName());
    gridNodes.clear();
}

void DemoApplication::applyMaterial()
{
    if (!meshUsesMaterials(currentMesh))
        return;
    for (Ogre::Entity* entity : gridEntities)
        entity->setMaterialName(materialCatalogue[currentMaterial].materialName);
}

void DemoApplication::selectMesh(int index)
{
    currentMesh = clampToLastRow(index, meshCatalogue.size());
    buildGrid();
}

void DemoApplication::selectMaterial(int index)
{
    currentMaterial = clampToLastRow(index, materialCatalogue.size());
    applyMaterial();
    parameters.reset();
}

void DemoApplication::cycleMesh(bool forward)
{
    selectMesh(nextIndex(currentMesh, meshCatalogue.size(), forward));
}

void DemoApplication::cycleMaterial(bool forward)
{
    if (!meshUsesMaterials(currentMesh))
        return;
    selectMaterial(nextIndex(currentMaterial, materialCatalogue.size(), forward));
}

void DemoApplication::setGridSize(int size)
{
    gridSize = size <= 0 ? 1 : size;
    buildGrid();
}

void DemoApplication::changeGridSize(int delta)
{
    gridSize += delta;
    if (gridSize <= 0)
        gridSize = 1;
    buildGrid();
}

void DemoApplication::rotateGrid(float degrees)
{
    const Ogre::Radian angle(degrees * Ogre::Math::fDeg2Rad);
    for (Ogre::SceneNode* node : gridNodes)
        node->roll(angle, Ogre::Node::TS_LOCAL);
}
