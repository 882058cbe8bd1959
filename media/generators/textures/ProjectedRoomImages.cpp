#include "ProjectedRoomImages.h"

#include <algorithm>
#include <limits>

#include "RoomInteriors.h"

namespace {

// Distance along ray from start (all in 0..1 room coordinates) to the side it leaves by.
float exitDistance(float start, float ray)
{
    if (ray > 0.0f)
        return (1.0f - start) / ray;
    if (ray < 0.0f)
        return -start / ray;
    return std::numeric_limits<float>::infinity();
}

}  // namespace

// Room coordinates here: across (0 left, 1 right), up (0 floor, 1 ceiling) and depth
// (0 the window, 1 the back wall). The ray from the camera through each picture point is
// followed from the window to the surface it meets.
Image projectedRoomImage(int kind, int width, int height)
{
    return paint(width, height, [kind](float u, float v) {
        const float across = u, up = 1.0f - v;
        const float rayAcross = across - 0.5f, rayUp = up - 0.5f, rayDepth = kPictureCameraDistance;
        const float t = std::min({exitDistance(across, rayAcross), exitDistance(up, rayUp), 1.0f / rayDepth});
        const float hitAcross = across + rayAcross * t, hitUp = up + rayUp * t, hitDepth = rayDepth * t;
        return roomInteriorPoint(kind, 2.0f * hitAcross - 1.0f, 2.0f * hitUp - 1.0f, 1.0f - 2.0f * hitDepth);
    });
}
