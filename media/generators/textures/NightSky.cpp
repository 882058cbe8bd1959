#include "NightSky.h"

#include "rooms/CubeFaces.h"
#include "Noise.h"

namespace {

constexpr float kPi = 3.14159265f;

// Building heights (as elevation) along the horizon; 80 whole cells round the circle so there is no seam.
float skylineHeight(float azimuth)
{
    const int cells = 80;
    const int cell = static_cast<int>(std::floor((azimuth / (2.0f * kPi) + 0.5f) * cells)) % cells;
    const float base = 0.03f + 0.06f * hash01(cell, 0, 307);
    return base + (hash01(cell, 1, 307) < 0.2f ? 0.08f * hash01(cell, 2, 307) : 0.0f);
}

Colour nightSky(Direction d)
{
    const Direction moon = normalised({-0.55f, 0.42f, -0.72f});
    const float azimuth = std::atan2(d.z, d.x);
    if (d.y < 0.0f)
        return rgb(0.025f, 0.025f, 0.03f);
    if (d.y < skylineHeight(azimuth)) {
        // Windows in rows and columns; about one in five lit, most of them warm.
        const int column = static_cast<int>((azimuth / (2.0f * kPi) + 0.5f) * 1200.0f);
        const int row = static_cast<int>(d.y * 350.0f);
        const float lit = hash01(column / 2, row, 311);
        const bool frame = column % 2 == 1 || row % 2 == 1;
        if (!frame && lit < 0.2f)
            return lit < 0.15f ? rgb(0.95f, 0.72f, 0.38f) : rgb(0.62f, 0.78f, 0.95f);
        return rgb(0.035f, 0.04f, 0.055f);
    }
    // Dark blue overhead, the city's orange glow low down.
    Colour c = mix(rgb(0.20f, 0.12f, 0.10f), rgb(0.012f, 0.018f, 0.05f), std::pow(std::min(d.y * 3.0f, 1.0f), 0.5f));
    const float moonDot = d.x * moon.x + d.y * moon.y + d.z * moon.z;
    if (moonDot > 0.9994f)
        return rgb(0.92f, 0.93f, 0.86f);
    c = mix(c, rgb(0.35f, 0.38f, 0.45f), std::pow(std::max(moonDot, 0.0f), 200.0f) * 0.6f);
    const float thinClouds = smoothstep(0.55f, 0.8f, fractalNoise(d.x / std::max(d.y, 0.1f) * 2.0f + 3.0f,
                                                                    d.z / std::max(d.y, 0.1f) * 2.0f, 313, 4));
    c = mix(c, rgb(0.10f, 0.09f, 0.11f), thinClouds * 0.6f);
    // Stars: a few cells of a fine grid over the sphere, fewer near the glowing horizon.
    const int sx = static_cast<int>(std::floor(d.x * 160.0f));
    const int sy = static_cast<int>(std::floor(d.y * 160.0f));
    const int sz = static_cast<int>(std::floor(d.z * 160.0f));
    const float star = hash01(sx * 7919 + sz, sy, 317);
    if (star < 0.006f * smoothstep(0.1f, 0.4f, d.y) * (1.0f - thinClouds))
        return mix(c, rgb(0.95f, 0.95f, 1.0f), 0.5f + 80.0f * star);
    return c;
}

}  // namespace

Image nightSkyCubeFace(const std::string& suffix, int size)
{
    return paint(size, size, [&](float s, float t) {
        return nightSky(normalised(cubeFaceDirection(suffix, 2.0f * s - 1.0f, 2.0f * t - 1.0f)));
    });
}
