#pragma once

#include <Ogre.h>
#include <string>
#include <vector>

// A generated mesh as the program loads it (real GL render system, real window),
// copied back into plain structs so tests can measure it.
struct MeshTriangle {
    Ogre::Vector3 position[3];
    Ogre::Vector3 normal[3];
    Ogre::Vector2 uv[3];
    // Facade coordinates (texture coordinates 1) and tangents, where the mesh has them.
    Ogre::Vector2 facade[3];
    Ogre::Vector3 tangent[3];
    int subMesh;
};

struct LoadedMesh {
    Ogre::AxisAlignedBox bounds;
    std::vector<std::string> materials;
    std::vector<size_t> vertexCounts;
    bool everySubMeshHasNormalsAndUvs;
    bool everySubMeshHasFacadeFrame;
    std::vector<MeshTriangle> triangles;
};

// Opens the engine once per process from the run directory's plugins.cfg.
void startEngineWithWindow();
LoadedMesh loadGeneratedMesh(const std::string& fileName);

// Geometry helpers shared by the mesh tests.
Ogre::Vector3 faceNormal(const MeshTriangle& triangle);
float area(const MeshTriangle& triangle);
Ogre::Vector3 centroid(const MeshTriangle& triangle);
