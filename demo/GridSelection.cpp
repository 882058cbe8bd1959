/*
 * Keeps the chosen mesh, material and grid size, and makes the scene objects match them. A change
 * of mesh or size goes through buildGrid, which destroys the old objects and creates new ones; a
 * change of material only re-dresses the entities that stand. placeIn must have set the scene
 * manager before anything is built.
 */
#include "demo/GridSelection.h"

#include <Ogre.h>
#include <iostream>
#include <stdexcept>

#include "common/FacadeFrame.h"

namespace {
// The cast to unsigned turns a negative index into a huge one, so a single comparison catches both
// ends: with 6 rows, -1 and 6 both give 5. No rows give -1.
int clampToLastRow(int index, size_t rows)
{
    if (rows == 0 || size_t(unsigned(index)) >= rows)
        return int(rows) - 1;
    return index;
}

int nextIndex(int current, size_t rows, bool forward)
{
    // Adding n before taking 1 away keeps the unsigned sum from wrapping below zero: with 6 rows,
    // 0 backwards gives (0 + 6 - 1) % 6 = 5, and 5 forwards gives 6 % 6 = 0. There must be at
    // least one row.
    const unsigned n = unsigned(rows);
    return int(forward ? (unsigned(current) + 1) % n : (unsigned(current) + n - 1) % n);
}

template <typename Row, typename Key>
int rowWhere(const std::vector<Row>& rows, Key key)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (key(rows[i]))
            return int(i);
    }
    return -1;
}
}

GridSelection::GridSelection(std::vector<MeshEntry> meshes, std::vector<MaterialEntry> materials)
    : meshCatalogue(std::move(meshes)), materialCatalogue(std::move(materials))
{
    currentMaterial = materialRowNamed(startMaterialName);
    if (currentMaterial < 0)
        throw std::logic_error(std::string("the material catalogue lacks the start material ") + startMaterialName);
}

int GridSelection::meshRowNamed(const std::string& meshFile) const
{
    return rowWhere(meshCatalogue, [&](const MeshEntry& row) { return row.meshFile == meshFile; });
}

int GridSelection::materialRowNamed(const std::string& materialName) const
{
    return rowWhere(materialCatalogue, [&](const MaterialEntry& row) { return row.materialName == materialName; });
}

void GridSelection::buildGrid()
{
    // The old objects must go first, as names are made of i and j and the scene manager refuses a
    // second object of the same name.
    destroyGrid();
    Ogre::SceneNode* rootNode = sceneManager->getRootSceneNode();
    const std::string& meshFile = currentMeshEntry().meshFile;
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

void GridSelection::destroyGrid()
{
    // Each entity is detached and destroyed before the nodes go. With the lists empty nothing is
    // touched, so a call before placeIn does nothing.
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

void GridSelection::applyMaterial()
{
    // Cleared before the early return, so a mesh with its own material does not keep the flag of
    // the mesh before.
    facadeFrameFallback = false;
    if (!meshUsesMaterials(currentMesh))
        return;
    const std::string& materialName = currentMaterialEntry().materialName;
    // Told by the mesh's own vertex data, so a mesh of any name is judged alike.
    facadeFrameFallback = currentMaterialEntry().followsFacade && !gridEntities.empty() &&
                          !hasFacadeFrame(*gridEntities[0]->getMesh());
    // Without the frame the object-space form draws the same rooms; worn in its place, nothing
    // rests on the tangent value a driver holds for a mesh that supplies none.
    const std::string worn = facadeFrameFallback ? objectSpaceFormOf(materialName) : materialName;
    for (Ogre::Entity* entity : gridEntities)
        entity->setMaterialName(worn);
    const std::string& meshFile = currentMeshEntry().meshFile;
    // insert reports true only the first time a mesh file goes in, so stepping through materials
    // does not repeat the notice.
    if (facadeFrameFallback && fallbackMeshesTold.insert(meshFile).second)
        std::cerr << "VantorelDemo: " << facadeFrameFallbackNotice(meshFile) << std::endl;
}

void GridSelection::selectMesh(int index)
{
    currentMesh = clampToLastRow(index, meshCatalogue.size());
    buildGrid();
}

void GridSelection::selectMaterial(int index)
{
    currentMaterial = clampToLastRow(index, materialCatalogue.size());
    applyMaterial();
}

void GridSelection::cycleMesh(bool forward)
{
    selectMesh(nextIndex(currentMesh, meshCatalogue.size(), forward));
}

int GridSelection::nextMaterial(bool forward) const
{
    return nextIndex(currentMaterial, materialCatalogue.size(), forward);
}

void GridSelection::setGridSize(int size)
{
    gridSize = size <= 0 ? 1 : size;
    buildGrid();
}

void GridSelection::changeGridSize(int delta)
{
    setGridSize(gridSize + delta);
}

void GridSelection::rotateGrid(float degrees)
{
    // Turns add up on the nodes, and buildGrid starts new nodes from the identity, so a change of
    // mesh or size undoes them.
    const Ogre::Radian angle(degrees * Ogre::Math::fDeg2Rad);
    for (Ogre::SceneNode* node : gridNodes)
        node->roll(angle, Ogre::Node::TS_LOCAL);
}
