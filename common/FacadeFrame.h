#pragma once

#include <string>

namespace Ogre {
class Mesh;
}

// Whether every part of the mesh carries the facade's own frame that rooms following the
// facade read: texture coordinates 1 (u along the facade, v up it) and tangents along u.
bool hasFacadeFrame(const Ogre::Mesh& mesh);

// What the demo says when such rooms fall back to the object's own grid on a mesh.
std::string facadeFrameFallbackNotice(const std::string& meshFile);
