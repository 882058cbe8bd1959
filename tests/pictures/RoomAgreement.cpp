/*
 * Scores a mapped render against the polygon render of the same rooms by their shared edges, and
 * picks out the plane boundaries the polygon render shows.
 */
#include "RoomAgreement.h"

Agreement measureAgreement(const PixelMask& planes, const Ogre::Image& polygon, const Ogre::Image& mapped,
                           const PixelMask& region)
{
    return {edgeAgreement(planes, luminanceEdges(mapped, kPlaneMatchStep), region),
            edgeAgreement(luminanceEdges(polygon, kEdgeStep), luminanceEdges(mapped, kMatchStep), region),
            edgeAgreement(luminanceEdges(mapped, kEdgeStep), luminanceEdges(polygon, kMatchStep), region)};
}

PixelMask shownPlanes(const PixelMask& planes, const Ogre::Image& polygon, const PixelMask& region)
{
    const PixelMask steps = luminanceEdges(polygon, kShownPlaneStep);
    PixelMask shown(planes.width, planes.height);
    // Leaving out the outermost pixels keeps the 3 by 3 search inside the masks.
    for (size_t y = 1; y + 1 < planes.height; ++y)
        for (size_t x = 1; x + 1 < planes.width; ++x) {
            // Region limits the step found, so a boundary pixel just outside it can still count.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = steps.at(x + dx, y + dy) && region.at(x + dx, y + dy);
            shown.set[y * planes.width + x] = planes.at(x, y) && near;
        }
    return shown;
}
