/*
 * Paints figures and furniture as cut-outs, opaque where a shape covers the point and fully clear
 * elsewhere. Each painter converts (u, v) to storey units, then tests simple shapes in turn and
 * returns at the first hit. The order of the tests is therefore the depth order: what is tested
 * first lies in front. Colours have alpha 1 or are all zero, so they already count as
 * premultiplied, and averaging several samples keeps them so.
 */
#include "CutoutTextures.h"

#include "Noise.h"
#include "RoomTextures.h"

namespace {

// Colour must be zero along with alpha, or edge pixels would pick up light from the empty area.
const Colour kClear{0, 0, 0, 0};

// Storey units: x across the room (about kWallAspect wide), y up from the floor.
float acrossRoom(float u) { return u * kWallAspect; }
// v grows downwards, so v = 1 is the floor, y = 0.
float heightAboveFloor(float v) { return 1.0f - v; }

// Scales both offsets by the radii, turning the ellipse into a unit circle; the radii must not be
// zero.
bool inEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

bool inBox(float x, float y, float x0, float y0, float x1, float y1) { return insideRect(x, y, x0, y0, x1, y1); }

}  // namespace

Colour standingPerson(float u, float v)
{
    const float x = acrossRoom(u);
    const float y = heightAboveFloor(v);
    const float cx = 1.25f;
    // The head spans y 0.523 to 0.627 and hides the top of the neck, which begins at 0.50.
    if (inEllipse(x, y, cx, 0.575f, 0.040f, 0.052f))
        return y > 0.60f ? rgb(0.20f, 0.13f, 0.08f) : rgb(0.85f, 0.66f, 0.52f);  // hair, face
    if (inBox(x, y, cx - 0.015f, 0.50f, cx + 0.015f, 0.53f))
        return rgb(0.80f, 0.62f, 0.48f);  // neck
    // The ellipse reaches down to 0.28 but is cut at 0.30, giving a straight hem over the
    // trousers, which go up to 0.31.
    if (inEllipse(x, y, cx, 0.40f, 0.075f, 0.12f) && y > 0.30f)
        return rgb(0.25f, 0.45f, 0.70f);  // shirt
    if (inBox(x, y, cx - 0.09f, 0.30f, cx - 0.065f, 0.49f) || inBox(x, y, cx + 0.065f, 0.30f, cx + 0.09f, 0.49f))
        return rgb(0.22f, 0.40f, 0.64f);  // arms
    if (inBox(x, y, cx - 0.06f, 0.02f, cx - 0.008f, 0.31f) || inBox(x, y, cx + 0.008f, 0.02f, cx + 0.06f, 0.31f))
        return rgb(0.16f, 0.17f, 0.22f);  // trousers
    if (inBox(x, y, cx - 0.07f, 0.0f, cx - 0.005f, 0.025f) || inBox(x, y, cx + 0.005f, 0.0f, cx + 0.07f, 0.025f))
        return rgb(0.10f, 0.08f, 0.07f);  // shoes
    return kClear;
}

Colour pottedPlant(float u, float v)
{
    const float x = acrossRoom(u);
    const float y = heightAboveFloor(v);
    const float cx = 0.7f;
    // Tapering pot.
    if (y < 0.16f) {
        // Half the width grows from 0.07 at the floor to 0.095 at the rim, so 0.0825 at y = 0.08.
        // Every point below the rim returns here, which keeps leaves from hanging over the pot.
        const float halfWidth = 0.07f + 0.025f * y / 0.16f;
        return std::fabs(x - cx) < halfWidth ? rgb(0.70f, 0.36f, 0.22f) : kClear;
    }
    // Leaves: a cluster of ellipses, shaded by a hash so each reads separately.
    for (int i = 0; i < 11; ++i) {
        // Eleven directions from -1.3 to 1.3 radians in steps of 0.26, with leaf 5 upright. Where
        // leaves overlap, the lower index is in front.
        const float angle = -1.3f + 2.6f * static_cast<float>(i) / 10.0f;
        const float length = 0.16f + 0.12f * hash01(i, 0, 211);
        const float lx = cx + std::sin(angle) * length * 0.9f;
        const float ly = 0.18f + std::cos(angle) * length * 1.4f;
        if (inEllipse(x, y, lx, ly, 0.055f, 0.10f))
            return scaled(rgb(0.20f, 0.52f, 0.22f), 0.7f + 0.5f * hash01(i, 1, 211));
    }
    // The stem comes after the leaves, so it shows only in the gaps between them.
    if (inBox(x, y, cx - 0.008f, 0.16f, cx + 0.008f, 0.30f))
        return rgb(0.25f, 0.40f, 0.15f);
    return kClear;
}

Colour sofaAndFloorLamp(float u, float v)
{
    const float x = acrossRoom(u);
    const float y = heightAboveFloor(v);
    // Floor lamp: pole and a warm shade.
    if (y > 0.48f && y < 0.62f) {
        // The shade widens downwards, from 0.05 either side at y = 0.62 to 0.10 at 0.48, where the
        // pole begins. A miss falls through to the tests below.
        const float halfWidth = 0.05f + 0.05f * (0.62f - y) / 0.14f;
        if (std::fabs(x - 2.15f) < halfWidth)
            return rgb(1.0f, 0.88f, 0.62f);
    }
    if (inBox(x, y, 2.14f, 0.0f, 2.16f, 0.48f) || inBox(x, y, 2.08f, 0.0f, 2.22f, 0.015f))
        return rgb(0.15f, 0.15f, 0.15f);
    // Sofa: back, seat cushions, arms, feet.
    const Colour fabric = rgb(0.55f, 0.22f, 0.20f);
    if (inBox(x, y, 0.55f, 0.03f, 0.62f, 0.24f) || inBox(x, y, 1.68f, 0.03f, 1.75f, 0.24f))
        return scaled(fabric, 0.85f);
    // Three cushions of about 0.353 fill the 1.06 between the arms; the first 2% of each is a dark
    // seam.
    if (inBox(x, y, 0.62f, 0.05f, 1.68f, 0.17f))
        return fractf((x - 0.62f) / 0.353f) < 0.02f ? scaled(fabric, 0.6f) : fabric;
    if (inBox(x, y, 0.62f, 0.17f, 1.68f, 0.34f))
        return scaled(fabric, 0.78f);
    if (inBox(x, y, 0.60f, 0.0f, 0.64f, 0.03f) || inBox(x, y, 1.66f, 0.0f, 1.70f, 0.03f))
        return rgb(0.20f, 0.13f, 0.08f);
    return kClear;
}

Colour deskWithMonitor(float u, float v)
{
    const float x = acrossRoom(u);
    const float y = heightAboveFloor(v);
    const Colour wood = rgb(0.60f, 0.45f, 0.28f);
    if (inBox(x, y, 0.80f, 0.27f, 1.90f, 0.30f))
        return wood;  // top
    if (inBox(x, y, 0.84f, 0.0f, 0.87f, 0.27f) || inBox(x, y, 1.83f, 0.0f, 1.86f, 0.27f))
        return scaled(wood, 0.7f);
    // Three drawers of about 0.073 share the height of 0.22, each with a dark line at its lower
    // edge.
    if (inBox(x, y, 1.55f, 0.05f, 1.80f, 0.27f))
        return fractf((y - 0.05f) / 0.073f) < 0.08f ? scaled(wood, 0.6f) : scaled(wood, 0.85f);  // drawers
    // Monitor with a glowing screen.
    if (inBox(x, y, 1.10f, 0.34f, 1.48f, 0.56f))
        return inBox(x, y, 1.12f, 0.36f, 1.46f, 0.54f) ? rgb(0.45f, 0.70f, 0.95f) : rgb(0.08f, 0.08f, 0.09f);
    // The stand fills the gap between the desk top at 0.30 and the monitor's lower edge at 0.34.
    if (inBox(x, y, 1.27f, 0.30f, 1.31f, 0.34f))
        return rgb(0.08f, 0.08f, 0.09f);
    // Office chair in front, pushed to the side.
    if (inBox(x, y, 0.45f, 0.20f, 0.70f, 0.24f) || inBox(x, y, 0.64f, 0.20f, 0.70f, 0.48f))
        return rgb(0.12f, 0.12f, 0.14f);
    if (inBox(x, y, 0.565f, 0.03f, 0.585f, 0.20f) || inBox(x, y, 0.46f, 0.0f, 0.69f, 0.03f))
        return rgb(0.25f, 0.25f, 0.27f);
    return kClear;
}
