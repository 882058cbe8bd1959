/*
 * Turns a face's suffix and coordinates into an unnormalised direction; a suffix matching none of
 * the tests gives the -z face.
 */
#include "CubeFaces.h"

Direction cubeFaceDirection(const std::string& suffix, float sc, float tc)
{
    if (suffix == "_rt")
        return {1.0f, -tc, -sc};
    if (suffix == "_lf")
        return {-1.0f, -tc, sc};
    if (suffix == "_up")
        return {sc, 1.0f, tc};
    if (suffix == "_dn")
        return {sc, -1.0f, -tc};
    if (suffix == "_fr")
        return {sc, -tc, 1.0f};
    return {-sc, -tc, -1.0f};
}
