#include "RoomInteriors.h"

#include <cmath>

#include "RoomTextures.h"

namespace {

// Storey units: the room spans kWallAspect across x and z and 1 up y, floor at y = 0.
struct Point {
    float x, y, z;
};

enum class Surface { WallPlusX, WallMinusX, WindowWall, BackWall, Floor, Ceiling };

// Furniture standing against a wall, drawn flat on it as a dark silhouette with a
// contact shadow on the wall and floor around it. Spans in storey units along the wall.
enum class Shape { Sofa, Cabinet, TableAndChairs, Armchair, Shelf };

struct Piece {
    Surface wall;
    Shape shape;
    float from, to;  // along the wall, left to right seen from inside
    Colour colour;
};

struct Kind {
    Colour (*wall)(float, float);
    Colour (*floor)(float, float);
    Colour (*ceiling)(float, float);
    Colour lamp;      // tint of the room's light
    Piece pieces[2];
};

const Kind kKinds[kRoomInteriorKinds] = {
    {stripedWallpaperWithPicture, oakPlanks, plasterWithRoundLamp, rgb(1.0f, 0.92f, 0.78f),
     {{Surface::BackWall, Shape::Sofa, 0.55f, 1.75f, rgb(0.42f, 0.18f, 0.16f)},
      {Surface::WallPlusX, Shape::Shelf, 1.6f, 2.4f, rgb(0.30f, 0.20f, 0.12f)}}},
    {blueWallpaperWithSideboard, carpetWithRug, officeTilesWithLightPanel, rgb(0.86f, 0.93f, 1.0f),
     {{Surface::BackWall, Shape::Cabinet, 0.2f, 0.75f, rgb(0.50f, 0.52f, 0.55f)},
      {Surface::WallMinusX, Shape::TableAndChairs, 0.7f, 1.9f, rgb(0.25f, 0.25f, 0.28f)}}},
    {paintedWallWithDoor, checkerTiles, beamsWithPendant, rgb(1.0f, 0.96f, 0.88f),
     {{Surface::BackWall, Shape::TableAndChairs, 0.9f, 2.1f, rgb(0.36f, 0.24f, 0.14f)},
      {Surface::WallMinusX, Shape::Cabinet, 1.9f, 2.5f, rgb(0.80f, 0.80f, 0.76f)}}},
    {greenWallWithBookcase, basketParquet, corniceWithSpots, rgb(1.0f, 0.88f, 0.72f),
     {{Surface::BackWall, Shape::Armchair, 1.7f, 2.3f, rgb(0.28f, 0.30f, 0.45f)},
      {Surface::WallPlusX, Shape::Sofa, 0.4f, 1.6f, rgb(0.30f, 0.36f, 0.26f)}}},
};

bool in(float x, float low, float high) { return x >= low && x <= high; }

// x along the piece (0 to 1), h above the floor in storeys.
bool shapeCovers(Shape shape, float x, float h)
{
    switch (shape) {
    case Shape::Sofa:
        return (h < 0.2f && in(x, 0.02f, 0.98f)) || (h < 0.36f && in(x, 0.08f, 0.92f)) ||
               (h < 0.27f && (x < 0.1f || x > 0.9f));
    case Shape::Cabinet:
        return h < 0.78f && in(x, 0.0f, 1.0f) && !(h < 0.03f && in(x, 0.06f, 0.94f));
    case Shape::TableAndChairs:
        return (in(h, 0.34f, 0.38f) && in(x, 0.2f, 0.8f)) || (h < 0.38f && (in(x, 0.23f, 0.26f) || in(x, 0.74f, 0.77f))) ||
               (h < 0.5f && (in(x, 0.02f, 0.05f) || in(x, 0.95f, 0.98f))) ||
               (in(h, 0.22f, 0.25f) && (in(x, 0.02f, 0.15f) || in(x, 0.85f, 0.98f)));
    case Shape::Armchair:
        return (h < 0.22f && in(x, 0.05f, 0.95f)) || (h < 0.45f && in(x, 0.15f, 0.85f)) ||
               (h < 0.3f && (x < 0.14f || x > 0.86f));
    case Shape::Shelf:
        return h < 0.9f && in(x, 0.0f, 1.0f) && (std::fmod(h, 0.22f) < 0.025f || x < 0.04f || x > 0.96f);
    }
    return false;
}

// Darkening of a wall by a piece: 1 in the open, about 0.6 right at the silhouette.
float contactShadow(Shape shape, float x, float h)
{
    float nearest = 1.0f;
    for (float dx : {-0.04f, 0.0f, 0.04f})
        for (float dh : {-0.04f, 0.0f, 0.04f})
            if (shapeCovers(shape, x + dx, h + dh))
                nearest = std::min(nearest, 0.35f + 0.25f * (std::fabs(dx) + std::fabs(dh)) / 0.08f);
    return nearest;
}

// Where a wall or floor point lies along a wall, in storeys left to right seen from inside,
// and how far it stands out from the wall.
struct WallPosition {
    float along, height, out;
};

WallPosition onWall(Surface wall, const Point& p)
{
    const float a = kWallAspect;
    switch (wall) {
    case Surface::WallPlusX: return {p.z, p.y, a - p.x};
    case Surface::WallMinusX: return {a - p.z, p.y, p.x};
    case Surface::WindowWall: return {a - p.x, p.y, a - p.z};
    default: return {p.x, p.y, p.z};
    }
}

Colour furniture(const Kind& kind, Surface surface, const Point& p, const Colour& behind, bool& covered)
{
    Colour c = behind;
    covered = false;
    for (const Piece& piece : kind.pieces) {
        const WallPosition w = onWall(piece.wall, p);
        const float x = (w.along - piece.from) / (piece.to - piece.from);
        if (surface == piece.wall) {
            if (shapeCovers(piece.shape, x, w.height)) {
                // Lit from above: a little lighter at the top edge.
                covered = true;
                return scaled(piece.colour, 0.75f + 0.35f * w.height);
            }
            c = scaled(c, contactShadow(piece.shape, x, w.height));
        } else if (surface == Surface::Floor && in(x, -0.05f, 1.05f) && w.out < 0.35f) {
            c = scaled(c, 0.55f + 0.45f * smoothstep(0.05f, 0.35f, w.out));
        }
    }
    return c;
}

// Soft shadow where two surfaces meet: d is the distance to the nearest other surface.
float cornerShade(float d) { return 1.0f - 0.32f * std::exp(-d / 0.09f); }

}  // namespace

Colour roomInteriorPoint(int kindIndex, float x, float y, float z)
{
    const Kind& kind = kKinds[kindIndex % kRoomInteriorKinds];
    const float a = kWallAspect;
    const Point p{(x + 1.0f) * 0.5f * a, (y + 1.0f) * 0.5f, (z + 1.0f) * 0.5f * a};
    const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);

    Surface surface;
    Colour c;
    Point inward;
    if (ay >= ax && ay >= az) {
        surface = y < 0.0f ? Surface::Floor : Surface::Ceiling;
        c = (y < 0.0f ? kind.floor : kind.ceiling)(p.x / a, p.z / a);
        inward = {0.0f, y < 0.0f ? 1.0f : -1.0f, 0.0f};
    } else {
        const float v = 1.0f - p.y;
        if (ax >= az) {
            surface = x > 0.0f ? Surface::WallPlusX : Surface::WallMinusX;
            inward = {x > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f};
        } else {
            surface = z > 0.0f ? Surface::WindowWall : Surface::BackWall;
            inward = {0.0f, 0.0f, z > 0.0f ? -1.0f : 1.0f};
        }
        c = kind.wall(onWall(surface, p).along / a, v);
    }

    bool covered = false;
    c = furniture(kind, surface, p, c, covered);

    // One lamp under the middle of the ceiling: light falls off with distance and turns
    // away from surfaces it meets at a slant.
    const Point lamp{0.5f * a, 0.88f, 0.5f * a};
    const Point toLamp{lamp.x - p.x, lamp.y - p.y, lamp.z - p.z};
    const float distance = std::sqrt(toLamp.x * toLamp.x + toLamp.y * toLamp.y + toLamp.z * toLamp.z);
    const float facing = std::max(0.0f, (toLamp.x * inward.x + toLamp.y * inward.y + toLamp.z * inward.z) / distance);
    float light = 0.40f + 0.95f * facing / (1.0f + 0.55f * distance * distance);
    if (surface == Surface::Ceiling)
        light += 0.12f;  // light thrown back up by the floor and walls
    if (!covered) {
        const float toX = std::min(p.x, a - p.x), toY = std::min(p.y, 1.0f - p.y), toZ = std::min(p.z, a - p.z);
        if (surface != Surface::WallPlusX && surface != Surface::WallMinusX)
            light *= cornerShade(toX);
        if (surface != Surface::Floor && surface != Surface::Ceiling)
            light *= cornerShade(toY);
        if (surface != Surface::WindowWall && surface != Surface::BackWall)
            light *= cornerShade(toZ);
    }
    return rgb(c.r * light * kind.lamp.r, c.g * light * kind.lamp.g, c.b * light * kind.lamp.b);
}
