/*
 * Paints ceilings as functions from (u, v) to an opaque colour. Each one picks a surface colour by
 * position, and all but the office ceiling then pass it through a shared lamp helper. That helper
 * takes the colour already there as its base, so several lamps are drawn by feeding one result
 * into the next and their glows add up.
 */
#include "Noise.h"
#include "RoomTextures.h"

namespace {

Colour plaster(float u, float v, std::uint32_t seed)
{
    return scaled(rgb(0.90f, 0.89f, 0.86f), 0.95f + 0.06f * fractalNoise(u * 50.0f, v * 50.0f, seed, 3));
}

// A round lamp glowing warm, with its glow spilling over what is around it.
Colour withRoundLamp(const Colour& base, float u, float v, float cu, float cv, float radius)
{
    const float d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
    if (d < radius * 0.8f)
        return rgb(1.0f, 0.98f, 0.88f);
    if (d < radius)
        return rgb(0.75f, 0.72f, 0.65f);
    // The glow starts at 0.35 on the rim and fades with distance: 0.1 further out it is 0.35 *
    // exp(-0.9), about 0.14.
    const float glow = std::exp(-(d - radius) * 9.0f) * 0.35f;
    return mix(base, rgb(1.0f, 0.93f, 0.75f), glow);
}

}  // namespace

Colour plasterWithRoundLamp(float u, float v)
{
    return withRoundLamp(plaster(u, v, 113), u, v, 0.5f, 0.5f, 0.09f);
}

Colour officeTilesWithLightPanel(float u, float v)
{
    const float tiles = 4.0f;
    const float tu = fractf(u * tiles);
    const float tv = fractf(v * tiles);
    // Tested before the joints so that no joint line crosses the panel. In tile units it spans 1
    // to 3 across and 1.5 to 2.5 down.
    if (insideRect(u, v, 0.25f, 0.375f, 0.75f, 0.625f)) {
        // Louvred fluorescent panel across two tiles.
        if (!insideRect(u, v, 0.26f, 0.385f, 0.74f, 0.615f))
            return rgb(0.75f, 0.76f, 0.78f);
        return fractf(u * 40.0f) < 0.15f ? rgb(0.85f, 0.88f, 0.92f) : rgb(0.98f, 0.99f, 1.0f);
    }
    if (tu < 0.025f || tv < 0.025f)
        return rgb(0.70f, 0.70f, 0.68f);
    // The hash is taken per cell of a 256 x 256 grid, so a speckle is one pixel in a picture of
    // that size.
    const float speckle = hash01(static_cast<int>(u * 256.0f), static_cast<int>(v * 256.0f), 127) < 0.12f ? 0.85f : 1.0f;
    return scaled(rgb(0.86f, 0.86f, 0.83f), speckle);
}

Colour beamsWithPendant(float u, float v)
{
    const float across = fractf(u * 3.0f);
    // Beams fill the middle fifth of each third, the first from u = 0.133 to 0.2. They return
    // before the lamp is applied, so its glow falls on the plaster only.
    if (inside(across, 0.40f, 0.60f)) {
        const float wood = fractalNoise(u * 30.0f, v * 4.0f, 131, 3);
        const float side = inside(across, 0.40f, 0.43f) || inside(across, 0.57f, 0.60f) ? 0.7f : 1.0f;
        return scaled(rgb(0.42f, 0.27f, 0.15f), side * (0.8f + 0.3f * wood));
    }
    return withRoundLamp(plaster(u, v, 137), u, v, 0.33f, 0.5f, 0.06f);
}

Colour corniceWithSpots(float u, float v)
{
    const float border = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    Colour base = plaster(u, v, 139);
    // Brightness climbs from 0.82 at the wall to 1 at 0.06, for example 0.91 at 0.03; a plain
    // strip then closes the cornice.
    if (border < 0.06f)
        base = scaled(base, 0.82f + 0.18f * border / 0.06f);
    else if (border < 0.075f)
        base = rgb(0.75f, 0.74f, 0.70f);
    base = withRoundLamp(base, u, v, 0.3f, 0.5f, 0.045f);
    return withRoundLamp(base, u, v, 0.7f, 0.5f, 0.045f);
}

Colour woodSlatsWithSpots(float u, float v)
{
    const float slats = 12.0f;
    const int slat = static_cast<int>(v * slats);
    // The first 12% of each slat's pitch is the dark gap; the rest gets one tone per slat, with
    // grain stretched along u.
    Colour base = fractf(v * slats) < 0.12f
                      ? rgb(0.18f, 0.12f, 0.07f)
                      : scaled(rgb(0.72f, 0.52f, 0.30f),
                               (0.85f + 0.25f * hash01(slat, 0, 149)) *
                                   (0.85f + 0.2f * fractalNoise(u * 8.0f, v * 120.0f, 151, 3)));
    for (float cu : {0.25f, 0.75f})
        for (float cv : {0.25f, 0.75f})
            base = withRoundLamp(base, u, v, cu, cv, 0.035f);
    return base;
}
