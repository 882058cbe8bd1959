#include "RoomCubeMaps.h"

#include "rooms/CubeFaces.h"
#include "RoomInteriors.h"

namespace {

Colour packedRoomsAt(Direction d)
{
    float c[3] = {d.x, d.y, d.z};
    int major = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(c[i]) > std::fabs(c[major]))
            major = i;
    int bit[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (i == major)
            continue;
        bit[i] = c[i] >= 0.0f ? 1 : 0;
        c[i] = (c[i] - (bit[i] ? 0.5f : -0.5f)) * 2.0f;
    }
    // The two bits this face shows give the room: b0 = x, b1 = y, x xor y = z.
    const int b0 = major == 0 ? bit[2] ^ bit[1] : bit[0];
    const int b1 = major == 1 ? bit[2] ^ bit[0] : bit[1];
    return roomInteriorPoint(b0 + 2 * b1, c[0], c[1], c[2]);
}

}  // namespace

Image roomCubeFace(const std::string& suffix, int roomSize)
{
    return paint(2 * roomSize, 2 * roomSize, [&](float s, float t) {
        return packedRoomsAt(cubeFaceDirection(suffix, 2.0f * s - 1.0f, 2.0f * t - 1.0f));
    });
}
