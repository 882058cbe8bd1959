#include "WindowDressing.h"

#include <cmath>

namespace {

Colour premultiplied(const Colour& c, float alpha) { return {c.r * alpha, c.g * alpha, c.b * alpha, alpha}; }

}  // namespace

Colour curtainPanel(float u, float v)
{
    if (v < 0.025f)
        return rgb(0.18f, 0.15f, 0.12f);  // the rod
    // Folds: light on one side of each, shade on the other; a darker hem at the inner edge and the bottom.
    const float fold = 0.72f + 0.28f * std::sin(u * 2.0f * 3.14159265f * 5.0f);
    Colour cloth = scaled(rgb(0.78f, 0.62f, 0.42f), fold);
    if (u > 0.95f || v > 0.96f)
        cloth = scaled(cloth, 0.8f);
    return premultiplied(cloth, 0.9f);
}

Colour slattedBlind(float u, float v)
{
    if (v > 0.97f)
        return rgb(0.55f, 0.53f, 0.50f);  // bottom rail
    if (u < 0.02f || u > 0.98f)
        return premultiplied(rgb(0.70f, 0.68f, 0.62f), 0.0f);
    const float slat = std::fmod(v, 0.05f) / 0.05f;
    if (slat > 0.82f)
        return premultiplied(rgb(0.2f, 0.2f, 0.2f), 0.12f);  // the gap between slats
    return rgb(0.88f - 0.2f * slat, 0.85f - 0.2f * slat, 0.78f - 0.2f * slat);
}
