/*
 * Pairs strict edges of one render with looser edges of the other, in both directions, after
 * scoring the given plane boundaries against the mapped render.
 */
#include "RoomAgreement.h"

Agreement measureAgreement(const PixelMask& planes, const Ogre::Image& polygon, const Ogre::Image& mapped,
                           const PixelMask& region)
{
    return {edgeAgreement(planes, luminanceEdges(mapped, kPlaneMatchStep), region),
            edgeAgreement(luminanceEdges(polygon, kEdgeStep), luminanceEdges(mapped, kMatchStep), region),
            edgeAgreement(luminanceEdges(mapped, kEdgeStep), luminanceEdges(polygon, kMatchStep), region)};
}
