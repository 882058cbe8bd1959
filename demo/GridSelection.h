#pragma once

#include <string>
#include <vector>

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}

// What the grid shows: N x N copies of the selected mesh, wearing the selected material.
// The indices are rows of the catalogues; entities and nodes are parallel, in grid order.
struct GridSelection {
    int gridSize = 1;
    int currentMesh = 0;
    // "VT_DiffuseCube_VariationTexturedRooms"
    int currentMaterial = 19;
    std::vector<Ogre::Entity*> gridEntities;
    std::vector<Ogre::SceneNode*> gridNodes;

    // Replaces the grid's objects with gridSize x gridSize entities of the mesh.
    void build(Ogre::SceneManager* sceneManager, const std::string& meshFile);
    void destroy(Ogre::SceneManager* sceneManager);
    void wear(const std::string& materialName);
    // Each object turns about its own z axis.
    void rotate(float degrees);
};
