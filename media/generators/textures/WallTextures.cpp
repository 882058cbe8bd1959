/*
 * Gives the colour of a wall at a point (u, v). The painters test their parts one after another
 * and return at the first hit, so the order of the tests decides what hides what. Furnished walls
 * ask trim() first, then try their door, picture or furniture, and end with the plain wall,
 * roughened by grain(). Noise and hashes use fixed seeds, so a point has the same colour at each
 * call.
 */
#include "Noise.h"
#include "RoomTextures.h"

namespace {

// Paper grain: slight, so patterns stay the thing one notices.
Colour grain(const Colour& c, float u, float v, std::uint32_t seed)
{
    // The noise lies in 0 to 1, so brightness varies between 0.94 and 1.02 of c.
    return scaled(c, 0.94f + 0.08f * fractalNoise(u * 90.0f, v * 40.0f, seed, 3));
}

// White skirting board along the floor and a thin cornice under the ceiling.
bool trim(float v, Colour& out)
{
    // out is written only on a hit; after a false return the caller has to set its own colour. The
    // strip from 0.92 to 0.935 is the darker upper edge of the board.
    if (v > 0.92f) {
        out = v < 0.935f ? rgb(0.70f, 0.68f, 0.64f) : rgb(0.90f, 0.89f, 0.85f);
        return true;
    }
    // Broad and soft, so it stays a clean line when the wall is small on screen.
    if (v < 0.045f) {
        out = mix(rgb(0.93f, 0.92f, 0.89f), rgb(0.76f, 0.74f, 0.70f), smoothstep(0.01f, 0.045f, v));
        return true;
    }
    return false;
}

// A framed landscape: sky, sun, hills.
Colour landscape(float x, float y)
{
    const float hill = 0.62f + 0.12f * std::sin(x * 9.0f) + 0.06f * std::sin(x * 23.0f + 1.0f);
    // y grows downwards, so the ground has the larger y. The two sines keep the ridge between 0.44
    // and 0.80.
    if (y > hill)
        return mix(rgb(0.35f, 0.55f, 0.25f), rgb(0.22f, 0.40f, 0.18f), (y - hill) * 2.0f);
    const float dx = (x - 0.72f) * 1.6f;
    const float dy = y - 0.3f;
    if (dx * dx + dy * dy < 0.012f)
        return rgb(0.98f, 0.86f, 0.45f);
    return mix(rgb(0.45f, 0.65f, 0.90f), rgb(0.85f, 0.88f, 0.92f), y);
}

Colour framedPicture(float u, float v, float u0, float v0, float u1, float v1)
{
    const float frameU = 0.012f;
    // One unit of u spans kWallAspect storeys and one of v a single storey, so this factor makes
    // the frame equally thick on all four sides.
    const float frameV = frameU * kWallAspect;
    if (!insideRect(u, v, u0 + frameU, v0 + frameV, u1 - frameU, v1 - frameV))
        return rgb(0.45f, 0.30f, 0.16f);
    // Measured from the outer rectangle, so the frame covers the rim of the landscape.
    return landscape((u - u0) / (u1 - u0), (v - v0) / (v1 - v0));
}

}  // namespace

Colour stripedWallpaperWithPicture(float u, float v)
{
    Colour c;
    if (trim(v, c))
        return c;
    if (insideRect(u, v, 0.40f, 0.26f, 0.60f, 0.60f))
        return framedPicture(u, v, 0.40f, 0.26f, 0.60f, 0.60f);
    const float stripe = fractf(u * 24.0f);
    c = stripe < 0.5f ? rgb(0.88f, 0.82f, 0.66f) : rgb(0.78f, 0.80f, 0.62f);
    // Thin lines sit on both colour changes: in the middle of the period and just before it wraps
    // to 0.
    if (inside(stripe, 0.48f, 0.52f) || stripe > 0.97f)
        c = rgb(0.80f, 0.66f, 0.38f);
    return grain(c, u, v, 11);
}

Colour blueWallpaperWithSideboard(float u, float v)
{
    Colour c;
    if (trim(v, c))
        return c;
    // Sideboard with two drawers and a lamp on it.
    if (insideRect(u, v, 0.52f, 0.60f, 0.86f, 0.93f)) {
        if (v < 0.625f)
            return rgb(0.36f, 0.22f, 0.12f);
        // Doubling the position gives two fronts, each 0.17 wide: seams start at u = 0.52 and
        // 0.69, knobs centre on 0.605 and 0.775.
        const bool seam = inside(fractf((u - 0.52f) / 0.34f * 2.0f), 0.0f, 0.02f) || inside(v, 0.76f, 0.77f);
        const bool knob = inside(fractf((u - 0.52f) / 0.34f * 2.0f), 0.47f, 0.53f) && inside(v, 0.68f, 0.70f);
        if (seam || knob)
            return rgb(0.22f, 0.13f, 0.07f);
        return scaled(rgb(0.52f, 0.33f, 0.18f), 0.9f + 0.15f * fractalNoise(u * 200.0f, v * 8.0f, 21, 2));
    }
    if (insideRect(u, v, 0.595f, 0.42f, 0.645f, 0.50f))
        return rgb(0.96f, 0.90f, 0.70f);  // lamp shade
    if (insideRect(u, v, 0.616f, 0.50f, 0.624f, 0.60f))
        return rgb(0.30f, 0.30f, 0.32f);
    // Clock, round in the world, so squeezed across u.
    const float cx = (u - 0.25f) * kWallAspect;
    // v grows downwards, so the hand with negative cy points up. With the longer one pointing
    // right, the clock reads a quarter past twelve.
    const float cy = v - 0.36f;
    const float r2 = cx * cx + cy * cy;
    if (r2 < 0.11f * 0.11f) {
        if (r2 > 0.095f * 0.095f)
            return rgb(0.15f, 0.15f, 0.17f);
        const bool hourHand = inside(cx, -0.006f, 0.006f) && inside(cy, -0.06f, 0.0f);
        const bool minuteHand = inside(cy, -0.006f, 0.006f) && inside(cx, 0.0f, 0.08f);
        return hourHand || minuteHand ? rgb(0.1f, 0.1f, 0.1f) : rgb(0.97f, 0.96f, 0.92f);
    }
    // Diamond lattice with small flowers at the crossings.
    const float du = fractf(u * 18.0f) - 0.5f;
    const float dv = fractf(v * 7.0f) - 0.5f;
    // The sum is 0 at the cell's centre and 0.5 on the diamond joining the midpoints of its sides,
    // so 0.46 to 0.5 draws the lattice line and less than 0.14 a spot in the centre.
    const float diamond = std::fabs(du) + std::fabs(dv);
    c = rgb(0.42f, 0.55f, 0.72f);
    if (inside(diamond, 0.46f, 0.5f))
        c = rgb(0.62f, 0.72f, 0.84f);
    if (diamond < 0.14f)
        c = rgb(0.93f, 0.88f, 0.70f);
    return grain(c, u, v, 23);
}

Colour paintedWallWithDoor(float u, float v)
{
    Colour c;
    // Skirting and cornice leave out the door's span of u, so the door reaches the floor. The span
    // must match the door rectangle below.
    if (trim(v, c) && !inside(u, 0.60f, 0.82f))
        return c;
    // Door in a frame, with four panels and a handle.
    if (insideRect(u, v, 0.60f, 0.16f, 0.82f, 1.0f)) {
        // The inner rectangle also ends at v = 1, which leaves the frame open at the floor.
        if (!insideRect(u, v, 0.615f, 0.20f, 0.805f, 1.0f))
            return rgb(0.90f, 0.89f, 0.85f);
        const float du = (u - 0.615f) / 0.19f;
        const float dv = (v - 0.20f) / 0.80f;
        if (insideRect(du, dv, 0.80f, 0.52f, 0.88f, 0.56f))
            return rgb(0.75f, 0.65f, 0.30f);
        // Two repeats each way make the four panels.
        const bool panel = insideRect(fractf(du * 2.0f), fractf(dv * 2.0f), 0.18f, 0.1f, 0.82f, 0.9f);
        // The noise is ten times finer down the door than across it, so the grain runs in level
        // streaks.
        const Colour wood = scaled(rgb(0.55f, 0.36f, 0.20f), 0.85f + 0.25f * fractalNoise(du * 6.0f, dv * 60.0f, 31, 3));
        return panel ? scaled(wood, 0.85f) : wood;
    }
    if (insideRect(u, v, 0.86f, 0.50f, 0.875f, 0.56f))
        return rgb(0.95f, 0.95f, 0.93f);  // light switch
    // Poster.
    if (insideRect(u, v, 0.16f, 0.22f, 0.36f, 0.66f)) {
        const float py = (v - 0.22f) / 0.44f;
        if (py < 0.7f)
            return mix(rgb(0.95f, 0.55f, 0.20f), rgb(0.85f, 0.20f, 0.30f), py / 0.7f);
        return rgb(0.95f, 0.93f, 0.88f);
    }
    return grain(rgb(0.80f, 0.52f, 0.38f), u, v, 37);
}

Colour greenWallWithBookcase(float u, float v)
{
    Colour c;
    // The bookcase stands in front of the skirting, so its span of u is left out here too.
    if (trim(v, c) && !inside(u, 0.08f, 0.44f))
        return c;
    if (insideRect(u, v, 0.08f, 0.14f, 0.44f, 1.0f)) {
        if (!insideRect(u, v, 0.09f, 0.17f, 0.43f, 0.97f))
            return rgb(0.40f, 0.26f, 0.14f);
        const float shelfHeight = 0.8f / 4.0f;
        const float inShelf = fractf((v - 0.17f) / shelfHeight);
        // For example v = 0.50 gives 1.65: shelf 1, at 0.65 of the way down its compartment. The
        // last 8 percent of a compartment is the board.
        const int shelf = static_cast<int>((v - 0.17f) / shelfHeight);
        if (inShelf > 0.92f)
            return rgb(0.40f, 0.26f, 0.14f);
        // Books of random width, height and colour along each shelf.
        const float slot = (u - 0.09f) * 120.0f;
        const int book = static_cast<int>(slot);
        // A smaller bookTop makes a taller book: tops lie 0.15 to 0.5 down the compartment, with
        // the dark back showing above. Separate seeds keep height, gaps and colour independent of
        // each other.
        const float bookTop = 0.15f + 0.35f * hash01(book, shelf, 41);
        if (hash01(book, shelf, 43) < 0.12f || inShelf < bookTop)
            return rgb(0.18f, 0.12f, 0.07f);
        const Colour palette[] = {rgb(0.60f, 0.12f, 0.10f), rgb(0.12f, 0.25f, 0.50f), rgb(0.15f, 0.40f, 0.20f),
                                  rgb(0.80f, 0.70f, 0.40f), rgb(0.30f, 0.20f, 0.35f), rgb(0.85f, 0.82f, 0.75f)};
        // The 6 must equal the number of palette entries.
        const Colour spine = palette[hashInts(book, shelf, 47) % 6];
        const float edge = fractf(slot);
        return edge < 0.12f ? scaled(spine, 0.6f) : spine;
    }
    // Wainscoting under a rail, plain paint above.
    if (v > 0.60f) {
        if (v < 0.62f)
            return rgb(0.85f, 0.84f, 0.78f);
        // Thirty grooves across the wall; they end at the skirting, since trim() has already taken
        // v above 0.92.
        return fractf(u * 30.0f) < 0.08f ? rgb(0.70f, 0.72f, 0.62f) : rgb(0.86f, 0.87f, 0.80f);
    }
    return grain(rgb(0.55f, 0.65f, 0.52f), u, v, 53);
}

Colour tiledBathroomWall(float u, float v)
{
    // Square tiles in the world: narrower across u than down v.
    const float rows = 10.0f;
    const float columns = rows * kWallAspect;
    const float tu = fractf(u * columns);
    const float tv = fractf(v * rows);
    // Joints are drawn along the top and left of each tile only; the neighbouring tiles' joints
    // close the other two sides.
    if (tu < 0.07f || tv < 0.07f)
        return rgb(0.78f, 0.78f, 0.76f);
    const int row = static_cast<int>(v * rows);
    const int column = static_cast<int>(u * columns);
    Colour tile = row >= 5 ? rgb(0.22f, 0.45f, 0.62f) : rgb(0.94f, 0.95f, 0.96f);
    if (row == 4)
        tile = (column % 2 == 0) ? rgb(0.15f, 0.30f, 0.45f) : rgb(0.85f, 0.70f, 0.30f);
    // A glossy highlight in each tile's corner.
    const float shine = smoothstep(0.35f, 0.0f, tu + tv - 0.14f) * 0.25f;
    return mix(scaled(tile, 0.96f + 0.06f * hash01(column, row, 59)), rgb(1, 1, 1), shine);
}

Colour formworkConcrete(float u, float v)
{
    if (fractf(u * 2.0f) < 0.008f || fractf(v * 2.0f) < 0.008f)
        return rgb(0.38f, 0.38f, 0.37f);
    const float du = fractf(u * 4.0f) - 0.5f;
    const float dv = fractf(v * 4.0f) - 0.5f;
    // The holes sit at the centres of a 4 x 4 grid, four to each of the 2 x 2 panels and clear of
    // the joints.
    if (du * du + dv * dv < 0.0035f)
        return rgb(0.30f, 0.30f, 0.30f);  // tie holes
    const float n = fractalNoise(u * 24.0f, v * 24.0f, 61, 4);
    // Sixteen ripples from top to bottom, shifting the brightness factor by at most 0.03.
    const float boards = 0.03f * std::sin(v * 2.0f * 3.14159f * 16.0f);
    return scaled(rgb(0.64f, 0.63f, 0.60f), 0.82f + 0.3f * n + boards);
}
