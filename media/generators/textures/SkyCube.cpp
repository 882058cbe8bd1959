/*
 * Paints a daytime panorama as a function of direction and samples it for one cube face at a time.
 * Each pixel becomes a unit direction, and sky() picks ground, skyline or open sky from its
 * height. The colour depends on the direction alone, so the faces can be painted separately.
 */
#include "SkyCube.h"

#include "rooms/CubeFaces.h"
#include "Noise.h"

namespace {

constexpr float kPi = 3.14159265f;

// Building heights (as elevation) along the horizon; 96 whole cells round the circle so there is no seam.
float skylineHeight(float azimuth)
{
    const float cells = 96.0f;
    const float position = (azimuth / (2.0f * kPi) + 0.5f) * cells;
    // An azimuth of +pi lands on position 96, which the remainder folds back to cell 0, where -pi
    // starts.
    const int cell = static_cast<int>(std::floor(position)) % 96;
    const float base = 0.02f + 0.05f * hash01(cell, 0, 181);
    const float tower = hash01(cell, 1, 181) < 0.15f ? 0.06f * hash01(cell, 2, 181) : 0.0f;
    return base + tower;
}

Colour sky(Direction d)
{
    const Direction sun = normalised({0.45f, 0.35f, -0.82f});
    const float azimuth = std::atan2(d.z, d.x);
    const float skyline = skylineHeight(azimuth);
    if (d.y < 0.0f) {
        const float fade = std::min(1.0f, -d.y * 3.0f);
        return mix(rgb(0.42f, 0.44f, 0.42f), rgb(0.22f, 0.24f, 0.22f), fade);
    }
    if (d.y < skyline) {
        // 960 columns round the circle give each of the 96 building cells ten window columns.
        const float column = (azimuth / (2.0f * kPi) + 0.5f) * 960.0f;
        const bool lit = hash01(static_cast<int>(column), static_cast<int>(d.y * 300.0f), 191) < 0.12f;
        return lit ? rgb(0.75f, 0.72f, 0.55f) : rgb(0.30f, 0.33f, 0.40f);
    }
    Colour c = mix(rgb(0.80f, 0.86f, 0.92f), rgb(0.22f, 0.42f, 0.78f), std::pow(d.y, 0.6f));
    const float sunDot = d.x * sun.x + d.y * sun.y + d.z * sun.z;
    c = mix(c, rgb(1.0f, 0.95f, 0.80f), std::pow(std::max(sunDot, 0.0f), 60.0f) * 0.8f);
    // Returning here keeps the clouds off the disc, which is about 3 degrees in radius.
    if (sunDot > 0.9985f)
        return rgb(1.0f, 1.0f, 0.95f);
    // Clouds on a flat layer overhead, thinning towards the horizon.
    const float scale = 1.5f / std::max(d.y, 0.05f);
    // Dividing by d.y projects the direction onto the flat layer; the lower limit of 0.05 caps the
    // scale at 30 near the horizon.
    const float cloud = fractalNoise(d.x * scale + 10.0f, d.z * scale + 10.0f, 197, 5);
    const float cover = smoothstep(0.52f, 0.72f, cloud) * smoothstep(0.0f, 0.25f, d.y);
    return mix(c, rgb(0.96f, 0.96f, 0.97f), cover * 0.85f);
}

}  // namespace

Image skyCubeFace(const std::string& suffix, int size)
{
    return paint(size, size, [&](float s, float t) {
        return sky(normalised(cubeFaceDirection(suffix, 2.0f * s - 1.0f, 2.0f * t - 1.0f)));
    });
}
