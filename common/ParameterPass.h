#pragma once

#include <OgreMaterial.h>
#include <string>

// The pass whose fragment program takes the live parameters: the last pass of technique 0
// of the named material. Null when the material is missing or has no technique or pass:
// the engine has already logged the missing material and draws its default.
Ogre::Pass* findParameterPass(const std::string& materialName);
