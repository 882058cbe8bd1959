#include <cstddef>
#include <cstdint>
#include <string>

#include "model/BuildingModel.h"

// libFuzzer over the building import: the first byte picks the format, the rest is the
// file. Any result is fine but a crash, a leak or undefined behaviour.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const char* const formats[] = {"obj", "glb", "gltf", "dae", "fbx", "mesh"};
    if (size < 1)
        return 0;
    const std::string format = formats[data[0] % (sizeof formats / sizeof formats[0])];
    try {
        importBuildingFromMemory(data + 1, size - 1, format, "fuzz." + format);
    } catch (const BuildingImportError&) {
    }
    return 0;
}
