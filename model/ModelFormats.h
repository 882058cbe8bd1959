#pragma once

#include <string>

// The formats a building file may be in, each checked and tested: the one table the
// import decides by. Other formats the Open Asset Import Library reads are refused, since
// no check of ours stands before its reader for them.
enum class ModelFormat { ogreMesh, gltf, binaryGltf, obj, fbx, collada };

struct ModelFormatRow {
    const char* extension; // lower case, without its dot
    ModelFormat format;
};

// The format a path's extension names (any case); throws BuildingImportError for one
// outside the table or a path without an extension.
ModelFormat modelFormatOf(const std::string& path);

// ".mesh, .gltf, .glb, .obj, .fbx, .dae", for messages and the usage.
std::string readExtensionsText();
