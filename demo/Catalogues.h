#pragma once

#include <OgreVector.h>
#include <string>
#include <vector>

// A row of the mesh catalogue.
struct MeshEntry {
    std::string meshFile;
    std::string displayName;
    Ogre::Vector3 target;
    float orbitRadius;
};

// A row of the material catalogue.
struct MaterialEntry {
    std::string materialName;
    std::string description;
};

// The six meshes and twenty-nine materials on offer, in the order the user steps
// through them; the application and the tools read the same rows.
const std::vector<MeshEntry>& meshCatalogueRows();
const std::vector<MaterialEntry>& materialCatalogueRows();
