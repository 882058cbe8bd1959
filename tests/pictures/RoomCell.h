#pragma once

#include <cmath>
#include <cstdint>

// A room cell's choices as the room shaders make them (media/programs/RoomGrid.glsl
// roomRandom, RoomForms.frag pick and the order its forms pick in), worked out on the CPU
// so polygon rooms can be drawn as the shader draws the mapped room of that cell.
inline float roomRandom(int x, int y, int z, std::uint32_t salt)
{
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ std::uint32_t(z) * 0xcb1ab31fu ^
                      salt * 0x9e3779b9u;
    h = (h ^ (h >> 16)) * 0x7feb352du;
    h = (h ^ (h >> 15)) * 0x846ca68bu;
    h ^= h >> 16;
    return float(h >> 8) * (1.0f / 16777216.0f);
}

// The salt of the seed every form's choices come from.
constexpr std::uint32_t kRoomSeedSalt = 50u;

// The texture-randomised rooms' atlas (RoomGrid.glsl variantTile): kVariants variants of each
// surface across, wall, floor and ceiling down. Each surface of a room picks its variant from
// its own hash of the cell, not from the seed the other choices share.
enum class RoomSurface { wall = 0, floor = 1, ceiling = 2 };
constexpr int kVariants = 4;
constexpr std::uint32_t kVariantSalt = 10u;

inline int variantTile(int x, int y, int z, RoomSurface surface)
{
    return int(std::floor(roomRandom(x, y, z, kVariantSalt + std::uint32_t(surface)) * float(kVariants)));
}

inline float pick(float& seed, float choices)
{
    seed *= choices;
    const float choice = std::floor(seed);
    seed -= choice;
    return choice;
}

// What one room cell shows in a form.
struct RoomChoices {
    int room = 0;              // of the room map's rooms
    bool mirrorX = false;      // the cube map's room turned over in x
    bool mirrorZ = false;      // and in z
    bool pictureMirrored = false;  // the pre-projected picture left for right
    bool lit = true;           // night: the lights on
    bool cool = false;         // night: a cool tube rather than a warm bulb
    float closed = 0;          // the share of the window the curtain or blind covers
    bool blind = false;        // a blind rather than a curtain pair
    int cutout = 4;            // the cut-out, 0 to 3; 4: none
};

// Which choices a form makes, in the order it makes them.
struct FormChoices {
    bool cubeMap = true;       // else a pre-projected picture
    bool night = false;
    bool layers = false;
    int roomCount = 4;
    float lightThreshold = 0.6f;
};

inline RoomChoices roomChoices(int x, int y, int z, const FormChoices& form)
{
    RoomChoices c;
    float seed = roomRandom(x, y, z, kRoomSeedSalt);
    c.room = int(pick(seed, float(form.roomCount)));
    if (!form.cubeMap) {
        c.pictureMirrored = pick(seed, 2.0f) == 1.0f;
        return c;
    }
    c.mirrorX = pick(seed, 2.0f) == 0.0f;
    c.mirrorZ = pick(seed, 2.0f) == 0.0f;
    if (form.night) {
        c.lit = (pick(seed, 64.0f) + 0.5f) / 64.0f < form.lightThreshold;
        c.cool = pick(seed, 3.0f) >= 2.0f;
    }
    if (form.layers) {
        const float closed = pick(seed, 16.0f) / 15.0f;
        c.closed = closed < 0.25f ? 0.0f : 0.1f + 0.6f * closed;
        c.blind = pick(seed, 2.0f) >= 1.0f;
        c.cutout = int(pick(seed, 5.0f));
    }
    return c;
}

struct CellMirroring {
    bool cubeX, cubeZ; // the cube-map forms turn a room over in x and z
    bool pictureX;     // the pre-projected form in x
};

// roomCount: the rooms of the set in place, each form picking one first.
inline CellMirroring cellMirroring(int x, int y, int z, int roomCount)
{
    FormChoices cube, picture;
    cube.roomCount = picture.roomCount = roomCount;
    picture.cubeMap = false;
    const RoomChoices c = roomChoices(x, y, z, cube), p = roomChoices(x, y, z, picture);
    return {c.mirrorX, c.mirrorZ, p.pictureMirrored};
}
