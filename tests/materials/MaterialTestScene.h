#pragma once

#include <string>
#include <vector>

#include "EngineLogProblems.h"
#include "MaterialRenderer.h"

// Catalogue rows as the program lists them, the extended rows, and the building meshes'
// own materials.
std::vector<std::string> catalogueMaterialNames();
std::vector<std::string> extendedMaterialNames();
std::vector<std::string> buildingMaterialNames();

// Box.mesh from a fixed corner view, rendered off-screen; every engine log problem is kept.
struct MaterialTestScene {
    EngineLogProblems problems;
    MaterialRenderer renderer;

    MaterialTestScene();
    ~MaterialTestScene();

    Ogre::Image render(const std::string& material);
};

// Sets a live parameter the way the program does: on the parameter pass's fragment program.
void setParameter(const std::string& material, const std::string& name, float value);
void setParameter(const std::string& material, const std::string& name, const Ogre::Vector3& value);
