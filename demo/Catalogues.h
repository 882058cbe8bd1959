#pragma once

#include <OgreVector.h>
#include <string>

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
