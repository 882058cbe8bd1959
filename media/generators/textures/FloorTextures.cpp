/*
 * Paints floors as functions from (u, v) to an opaque colour. The usual path is to scale the
 * coordinates to a grid, take the whole part as the piece's identity and the fraction as the place
 * within it, return the joint colour near an edge, then shade the piece. Hashing the identity
 * gives a whole board or tile one tone, while noise varies within it. Joints are drawn at the low
 * edge of each piece only, as the next piece supplies the other side.
 */
#include "Noise.h"
#include "RoomTextures.h"

Colour oakPlanks(float u, float v)
{
    const float planks = 7.0f;
    const int row = static_cast<int>(v * planks);
    const float across = fractf(v * planks);
    // Joints staggered per row so the floor reads as laid boards.
    const float along = u * 1.6f + hash01(row, 0, 71);
    // Boards are 1 / 1.6 = 0.625 long in u, and the row's offset moves where they end.
    const int board = static_cast<int>(std::floor(along));
    const float inBoard = fractf(along);
    if (across < 0.05f || inBoard < 0.012f)
        return rgb(0.25f, 0.16f, 0.09f);
    const float tone = 0.8f + 0.35f * hash01(board, row, 73);
    // The shift by board number gives neighbouring boards different stretches of noise.
    const float grainLines = fractalNoise(u * 6.0f + board * 3.1f, v * 90.0f, 79, 3);
    // Three light and dark cycles per plank, bent by the noise so that the lines waver.
    const float rings = 0.5f + 0.5f * std::sin((v * planks * 6.0f + grainLines * 5.0f) * 3.14159f);
    return scaled(rgb(0.70f, 0.48f, 0.28f), tone * (0.85f + 0.12f * rings));
}

Colour carpetWithRug(float u, float v)
{
    const float fibres = 0.9f + 0.15f * fractalNoise(u * 140.0f, v * 140.0f, 83, 2);
    // Distances from the centre make the rug symmetrical; it covers u 0.18 to 0.82 and v 0.25 to
    // 0.75.
    const float du = std::fabs(u - 0.5f);
    const float dv = std::fabs(v - 0.5f);
    if (du > 0.32f || dv > 0.25f)
        return scaled(rgb(0.46f, 0.48f, 0.52f), fibres);
    // Rug: fringe, border with a zigzag, patterned field.
    if (du > 0.30f)
        return fractf(v * 80.0f) < 0.5f ? rgb(0.90f, 0.86f, 0.75f) : rgb(0.70f, 0.66f, 0.58f);
    if (du > 0.26f || dv > 0.21f) {
        // A triangle wave between 0 and 0.5. Times 0.08 it gives teeth up to 0.04 deep, exactly
        // the border's width, rising from its inner edge.
        const float zig = std::fabs(fractf((du > 0.26f ? v : u) * 20.0f) - 0.5f);
        const float depth = du > 0.26f ? du - 0.26f : dv - 0.21f;
        return depth < zig * 0.08f ? rgb(0.85f, 0.68f, 0.30f) : scaled(rgb(0.20f, 0.16f, 0.35f), fibres);
    }
    // A weighted sum of distances draws a diamond: the gold centre reaches 0.1 in u and 0.075 in
    // v.
    const float medallion = std::fabs(du * 1.2f) + std::fabs(dv * 1.6f);
    if (medallion < 0.12f)
        return scaled(rgb(0.85f, 0.70f, 0.35f), fibres);
    if (medallion < 0.16f)
        return scaled(rgb(0.20f, 0.16f, 0.35f), fibres);
    return scaled(rgb(0.62f, 0.14f, 0.12f), fibres);
}

Colour checkerTiles(float u, float v)
{
    const float tiles = 8.0f;
    const int column = static_cast<int>(u * tiles);
    const int row = static_cast<int>(v * tiles);
    const float tu = fractf(u * tiles);
    const float tv = fractf(v * tiles);
    if (tu < 0.04f || tv < 0.04f)
        return rgb(0.55f, 0.55f, 0.52f);
    // With an even number of tiles each way, the alternation carries on when the texture repeats.
    const bool dark = (column + row) % 2 == 1;
    const float marble = fractalNoise(u * 30.0f, v * 30.0f, 89, 4);
    return dark ? scaled(rgb(0.12f, 0.12f, 0.13f), 0.8f + 0.5f * marble)
                : scaled(rgb(0.92f, 0.91f, 0.88f), 0.92f + 0.1f * marble);
}

Colour basketParquet(float u, float v)
{
    const float squares = 4.0f;
    const int column = static_cast<int>(u * squares);
    const int row = static_cast<int>(v * squares);
    const float su = fractf(u * squares);
    const float sv = fractf(v * squares);
    // Three slats per square, turning a quarter each square.
    const bool turned = (column + row) % 2 == 1;
    // Swapping the axes turns the slats, so the rest of the code handles both directions alike. At
    // u = 0.3, v = 0.1 the square is (1, 0), turned, with across = 0.2 and along = 0.4.
    const float across = turned ? su : sv;
    const float along = turned ? sv : su;
    const int slat = static_cast<int>(across * 3.0f);
    if (fractf(across * 3.0f) < 0.05f || along < 0.015f)
        return rgb(0.30f, 0.19f, 0.10f);
    const float tone = 0.82f + 0.3f * hash01(column * 3 + slat, row, 97);
    const float grainLines = fractalNoise(along * 4.0f + slat, across * 40.0f, 101, 3);
    return scaled(rgb(0.78f, 0.58f, 0.32f), tone * (0.88f + 0.15f * grainLines));
}

Colour terracottaDiamonds(float u, float v)
{
    // Square tiles laid on the diagonal, small dark insets where four meet.
    const float tiles = 5.0f;
    const float a = (u + v) * tiles;
    const float b = (u - v) * tiles;
    const float ta = fractf(a);
    const float tb = fractf(b);
    const float du = std::fabs(fractf(u * tiles) - 0.5f);
    const float dv = std::fabs(fractf(v * tiles) - 0.5f);
    // Both distances reach 0.5 at the corners of the upright grid, where two diagonal joints
    // cross, so a sum over 0.92 leaves a small diamond there.
    if (du + dv > 0.92f)
        return rgb(0.15f, 0.22f, 0.25f);
    if (ta < 0.04f || tb < 0.04f)
        return rgb(0.62f, 0.58f, 0.52f);
    // b can be negative, so floor is needed rather than truncation. floor(b) stays within -5 to 4,
    // fewer than 31 values, so no two tiles share a number.
    const int tile = static_cast<int>(std::floor(a)) * 31 + static_cast<int>(std::floor(b));
    const float tone = 0.85f + 0.25f * hash01(tile, 0, 103);
    return scaled(rgb(0.72f, 0.38f, 0.22f), tone * (0.9f + 0.12f * fractalNoise(u * 40.0f, v * 40.0f, 107, 3)));
}
