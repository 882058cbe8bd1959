#include <cstdint>

#include "meshes/Shapes.h"

namespace {

const int buildingsPerSide = 16;
const float buildingPitch = 2;

// A fixed integer hash, so the skyline is the same on every build and machine.
uint32_t hashCell(uint32_t a, uint32_t b)
{
    uint32_t h = a * 73856093u ^ b * 19349663u ^ 0x9e3779b9u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

} // namespace

std::vector<MeshPart> makeUnitBox()
{
    MeshPart part{"BaseWhite", {}, {}};
    addBox(part, Ogre::Vector3(0, 0, -1), Ogre::Vector3(1, 1, 0), true);
    return {part};
}

std::vector<MeshPart> makeBoxHigh()
{
    MeshPart part{"VantorelledBuilding", {}, {}};
    addBox(part, Ogre::Vector3(0, 0, -1), Ogre::Vector3(1, 3, 0), true);
    return {part};
}

// Nobody sees the buildings from below, so they have no bottom faces.
std::vector<MeshPart> makeManyBuildings()
{
    MeshPart part{"BaseWhite", {}, {}};
    for (int a = 0; a < buildingsPerSide; ++a) {
        for (int b = 0; b < buildingsPerSide; ++b) {
            const float height = 1 + 2 * float(hashCell(a, b) % 1001) / 1000;
            const Ogre::Vector3 low(buildingPitch * a, 0, -buildingPitch * b - 1);
            addBox(part, low, low + Ogre::Vector3(1, height, 1), false);
        }
    }
    return {part};
}
