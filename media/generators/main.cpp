/*
 * Creates the two media directories below the given one, then fills meshes before textures.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "meshes/Meshes.h"
#include "textures/Textures.h"

// Usage: vantorel_media <output directory>; meshes/ and textures/ are made below it.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Missing parents are made too, and directories left from an earlier run are accepted.
    std::filesystem::create_directories(out / "meshes");
    std::filesystem::create_directories(out / "textures");
    generateMeshes((out / "meshes").string());
    generateTextures((out / "textures").string());
    return 0;
}
