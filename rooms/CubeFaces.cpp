/*
 * Turns a face and a point on it into an unnormalised direction, the suffix form going through the
 * index form.
 */
#include "rooms/CubeFaces.h"

Direction cubeFaceDirection(int face, float sc, float tc)
{
    switch (face) {
    case 0:
        return {1.0f, -tc, -sc};
    case 1:
        return {-1.0f, -tc, sc};
    case 2:
        return {sc, 1.0f, tc};
    case 3:
        return {sc, -1.0f, -tc};
    case 4:
        return {sc, -tc, 1.0f};
    default:
        return {-sc, -tc, -1.0f};
    }
}

Direction cubeFaceDirection(const std::string& suffix, float sc, float tc)
{
    // An unknown suffix stays at 5, the -z face, like any index outside 0 to 4 in the switch.
    int face = 5;
    for (int f = 0; f < 6; ++f) {
        if (suffix == kCubeFaceSuffixes[f])
            face = f;
    }
    return cubeFaceDirection(face, sc, tc);
}
