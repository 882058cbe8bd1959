#pragma once

#include <string>

// Debian's import library reads a glTF texture transform's offset as two numbers without
// looking: an empty array fails the assertion of its JSON reader, which aborts.
inline const std::string gltfTheImportLibraryAbortsOn =
    R"({"asset":{"version":"2.0"},"extensionsUsed":["KHR_texture_transform"],"scene":0,)"
    R"("scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
    R"("meshes":[{"primitives":[{"attributes":{},"material":0}]}],)"
    R"("materials":[{"pbrMetallicRoughness":{"baseColorTexture":{"index":0,)"
    R"("extensions":{"KHR_texture_transform":{"offset":[]}}}}}]})";
