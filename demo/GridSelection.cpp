#include "demo/GridSelection.h"

#include <Ogre.h>

void GridSelection::build(Ogre::SceneManager* sceneManager, const std::string& meshFile)
{
    destroy(sceneManager);
    Ogre::SceneNode* rootNode = sceneManager->getRootSceneNode();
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
}

void GridSelection::destroy(Ogre::SceneManager* sceneManager)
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

void GridSelection::wear(const std::string& materialName)
{
    for (Ogre::Entity* entity : gridEntities)
        entity->setMaterialName(materialName);
}

void GridSelection::rotate(float degrees)
{
    const Ogre::Radian angle(degrees * Ogre::Math::fDeg2Rad);
    for (Ogre::SceneNode* node : gridNodes)
        node->roll(angle, Ogre::Node::TS_LOCAL);
}
