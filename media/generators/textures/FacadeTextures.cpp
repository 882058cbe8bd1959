/*
 * Paints one facade cell, a window opening with alpha 0 in an opaque wall. Both painters test from
 * the glass outwards, and each later rectangle is larger or lies further out, so the frame and
 * trim show only where nothing nearer the window has claimed the point. Wall material comes last.
 */
#include "FacadeTextures.h"

#include "Noise.h"

namespace {

constexpr float kWindowLeft = 0.15f;
constexpr float kWindowRight = 0.85f;
constexpr float kWindowTop = 1.0f - 0.85f;
constexpr float kWindowBottom = 1.0f - 0.25f;

bool inWindow(float u, float v) { return insideRect(u, v, kWindowLeft, kWindowTop, kWindowRight, kWindowBottom); }

// Frame colour under the glass too, so filtering at the window edge does not bleed another colour.
Colour glass(const Colour& frame) { return withAlpha(frame, 0.0f); }

}  // namespace

Colour brickFacade(float u, float v)
{
    const Colour frame = rgb(0.92f, 0.92f, 0.90f);
    if (inWindow(u, v))
        return glass(frame);
    if (insideRect(u, v, kWindowLeft - 0.02f, kWindowTop - 0.05f, kWindowRight + 0.02f, kWindowBottom + 0.02f))
        return frame;
    if (insideRect(u, v, kWindowLeft - 0.04f, kWindowBottom + 0.02f, kWindowRight + 0.04f, kWindowBottom + 0.06f))
        return rgb(0.78f, 0.76f, 0.70f);  // sill
    if (insideRect(u, v, kWindowLeft - 0.03f, kWindowTop - 0.09f, kWindowRight + 0.03f, kWindowTop - 0.05f))
        return rgb(0.70f, 0.68f, 0.63f);  // lintel
    if (v > 0.955f || v < 0.01f)
        return rgb(0.66f, 0.65f, 0.62f);  // floor slab band
    // Stretcher bond: 12 bricks across, 10 courses per storey, every other course offset.
    const float courses = 10.0f;
    const int course = static_cast<int>(v * courses);
    const float along = u * 12.0f + (course % 2 == 0 ? 0.0f : 0.5f);
    const int brick = static_cast<int>(std::floor(along));
    if (fractf(v * courses) < 0.14f || fractf(along) < 0.05f)
        return rgb(0.72f, 0.70f, 0.66f);
    // Wrapping at 12 gives both halves of a brick cut by the cell edge one tone: in course 3, u =
    // 0.98 gives along = 12.26, brick 12, which wraps to 0 like the half brick at u = 0.
    const float tone = 0.78f + 0.3f * hash01(brick % 12, course, 163);
    return scaled(rgb(0.62f, 0.28f, 0.20f), tone * (0.9f + 0.15f * fractalNoise(u * 80.0f, v * 40.0f, 167, 3)));
}

Colour officeFacade(float u, float v)
{
    const Colour frame = rgb(0.30f, 0.32f, 0.36f);
    if (inWindow(u, v))
        return glass(frame);
    if (insideRect(u, v, kWindowLeft - 0.015f, kWindowTop - 0.04f, kWindowRight + 0.015f, kWindowBottom + 0.04f))
        return frame;
    // Dark spandrel panels between storeys, concrete piers between windows.
    if (v > 0.82f || v < 0.08f) {
        const bool joint = fractf(u * 2.0f) < 0.01f;
        return joint ? rgb(0.12f, 0.14f, 0.17f) : rgb(0.20f, 0.25f, 0.32f);
    }
    // Half of a thin vertical line on either side; it meets the other half in a neighbouring cell.
    if (u < 0.006f || u > 0.994f)
        return rgb(0.50f, 0.49f, 0.46f);
    return scaled(rgb(0.80f, 0.78f, 0.73f), 0.92f + 0.1f * fractalNoise(u * 60.0f, v * 25.0f, 173, 3));
}
