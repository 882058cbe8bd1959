#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/Catalogues.h"

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}

// How fast the grid's rotation keys turn it.
const float gridTurnDegreesPerSecond = 90.0f;

// What the grid shows: N x N copies of the selected mesh of the catalogue, wearing the
// selected material unless the mesh keeps its own. Entities and nodes are parallel, in
// grid order (column by column).
class GridSelection {
public:
    GridSelection(std::vector<MeshEntry> meshes, std::vector<MaterialEntry> materials);

    const MeshEntry& currentMeshEntry() const { return meshCatalogue[currentMesh]; }
    const MaterialEntry& currentMaterialEntry() const { return materialCatalogue[currentMaterial]; }
    bool meshUsesMaterials(int index) const { return !meshCatalogue[index].keepsOwnMaterial(); }
    // Rows by name; -1 when there is none.
    int meshRowNamed(const std::string& meshFile) const;
    int materialRowNamed(const std::string& materialName) const;

    // The scene manager the grid's objects live in; until then there is nothing to build.
    void placeIn(Ogre::SceneManager* manager) { sceneManager = manager; }
    // Replaces the grid's objects with gridSize x gridSize entities of the mesh, wearing the material.
    void buildGrid();
    void destroyGrid();
    void applyMaterial();
    // Out-of-range rows, negative ones included, select the last row.
    void selectMesh(int index);
    void selectMaterial(int index);
    // The row after (forward) or before the current one, wrapping around.
    void cycleMesh(bool forward);
    int nextMaterial(bool forward) const;
    // Sizes of 0 or below become 1; the grid is rebuilt even when the size stays.
    void setGridSize(int size);
    void changeGridSize(int delta);
    // Each object turns about its own z axis.
    void rotateGrid(float degrees);

    std::vector<MeshEntry> meshCatalogue;
    std::vector<MaterialEntry> materialCatalogue;
    int gridSize = 1;
    int currentMesh = 0;
    int currentMaterial = 0;
    std::vector<Ogre::Entity*> gridEntities;
    std::vector<Ogre::SceneNode*> gridNodes;
    // The shown material's rooms would follow the facade, but the mesh carries no facade
    // frame: they fall back to the object's grid (said once per mesh on stderr).
    bool facadeFrameFallback = false;

private:
    std::set<std::string> fallbackMeshesTold;

    Ogre::SceneManager* sceneManager = nullptr;
};
