#pragma once

#include <cmath>
#include <cstdint>

// A room cell's choices as the room shaders make them (media/programs/RoomGrid.glsl
// roomRandom, RoomForms.frag pick), worked out on the CPU so the polygon room can be
// turned over as the shader turns the mapped room over.
inline float roomRandom(int x, int y, int z, std::uint32_t salt)
{
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ std::uint32_t(z) * 0xcb1ab31fu ^
                      salt * 0x9e3779b9u;
    h = (h ^ (h >> 16)) * 0x7feb352du;
    h = (h ^ (h >> 15)) * 0x846ca68bu;
    h ^= h >> 16;
    return float(h >> 8) * (1.0f / 16777216.0f);
}

inline float pick(float& seed, float choices)
{
    seed *= choices;
    const float choice = std::floor(seed);
    seed -= choice;
    return choice;
}

struct CellMirroring {
    bool cubeX, cubeZ; // the cube-map forms turn a room over in x and z
    bool pictureX;     // the pre-projected form in x
};

// roomCount: the rooms of the set in place, each form picking one first.
inline CellMirroring cellMirroring(int x, int y, int z, int roomCount)
{
    CellMirroring mirroring;
    float seed = roomRandom(x, y, z, 50u);
    pick(seed, float(roomCount));
    mirroring.cubeX = pick(seed, 2.0f) == 0.0f;
    mirroring.cubeZ = pick(seed, 2.0f) == 0.0f;
    seed = roomRandom(x, y, z, 50u);
    pick(seed, float(roomCount));
    mirroring.pictureX = pick(seed, 2.0f) == 1.0f;
    return mirroring;
}
