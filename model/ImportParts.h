#pragma once

#include <string>
#include <vector>

#include "model/BuildingModel.h"
#include "model/CheckedFile.h"
#include "model/ModelFormats.h"

namespace Ogre {
class Mesh;
}

// What a room bake needs of a file's materials: a run of triangles and its base colour.
struct SurfacePart {
    size_t firstIndex = 0;
    size_t indexCount = 0;
    Ogre::Vector3 baseColour = Ogre::Vector3(0.8f, 0.8f, 0.8f);
    std::string texture; // the file's base-colour texture path as written in it; empty: none
};

// A light of the file, placed in the file's space.
struct FileLight {
    Ogre::Vector3 position;
    Ogre::Vector3 colour;
};

// A file's triangles before they are checked and placed.
struct RawModel {
    BuildingGeometry geometry;
    bool hasFacadeCoordinates = false;
    float metresPerUnit = 0; // 0: the file does not say
    bool missingTextureCoordinates = false;
    bool missingNormals = false;
    std::vector<SurfacePart> surfaces; // one per mesh with triangles, in index order
    std::vector<FileLight> lights;
};

// A file without texture coordinates of its own on every part gets the facade coordinates
// in set 0 too, so vertices that differ only there stay apart in any exporter.
void dropPartialTextureCoordinates(BuildingGeometry& geometry, bool complete);

// glTF 2.0, OBJ, FBX or Collada through the Open Asset Import Library.
RawModel readAssimpFile(const CheckedFile& file, ModelFormat format);
// An OGRE .mesh through the engine's own serializer.
RawModel readOgreMeshFile(const void* data, size_t size, const std::string& name);
// Every triangle list of a loaded mesh; throws BuildingImportError for what it cannot read.
RawModel readOgreMesh(const Ogre::Mesh& mesh);
