#pragma once

#include <OgreMesh.h>
#include <string>
#include <vector>

#include "meshes/MeshParts.h"

// Turns the parts into an OGRE mesh (one submesh each, bounds taken exactly from the
// vertices) and writes it as directory/fileName with OGRE's own serializer.
// Needs the engine's managers and a hardware buffer manager to exist.
void writeMesh(const std::string& directory, const std::string& fileName, const std::vector<MeshPart>& parts);

// The same mesh, kept in the engine's mesh manager under name instead of written.
Ogre::MeshPtr createMesh(const std::string& name, const std::vector<MeshPart>& parts);
