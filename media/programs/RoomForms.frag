#version 130
// Other forms of room shading behind the same facades and room grid as the Vantorel
// rooms. Instead of casting planes and texturing each surface, they find where the view
// ray leaves its room and look that point up in a picture of a whole room, light baked in.
//
// Each material's .program declaration switches a form on:
//   FULL_TEXTURES           roomMap: wall, floor and ceiling side by side, lit as the plane-cast rooms
//   VARIATION_TEXTURES      with FULL_TEXTURES: roomMap holds four variants of each surface, and
//                           each room picks its own as the plane-cast rooms' texture randomisation
//   CUBE_MAP_ROOMS          roomMap is a cube map holding roomCount rooms; a room picks one and a mirroring
//   PROJECTED_ROOM_IMAGES   roomMap holds roomCount head-on pictures of rooms (n x n); a room picks one
//   DEPTH_LAYERS            layerMap: a curtain or blind at the glass and a cut-out alphaPlaneDistance
//                           inside (declares alphaPlaneDistance)
//   NIGHT                   lights on in the share lightThreshold of the rooms, warm or cool, a dark
//                           facade, and reflectionMap holds the night sky (declares lightThreshold)
//   FACADE_FRAME            rooms counted along the facade (u along it, v up) and in along its
//                           normal, from the mesh's facade coordinates and tangents; with the
//                           vertex program's FACADE_FRAME. A mesh without them keeps object space.

// Samplers of several types: fixed units keep the linker's check (two types on one unit)
// quiet before OGRE sets them. The order is the materials' texture units.
#extension GL_ARB_shading_language_420pack : require

#include "RoomGrid.glsl"

uniform vec3 wallFrequencies;
layout(binding = 0) uniform sampler2D facadeMap;
layout(binding = 1) uniform samplerCube reflectionMap;
#if defined(CUBE_MAP_ROOMS) || defined(PROJECTED_ROOM_IMAGES)
// How many rooms the room map holds, n x n of them with n = ceil(sqrt(roomCount)).
uniform float roomCount;
#endif
#ifdef CUBE_MAP_ROOMS
layout(binding = 2) uniform samplerCube roomMap;
#endif
#ifdef FULL_TEXTURES
layout(binding = 2) uniform sampler2D roomMap;
#endif
#ifdef PROJECTED_ROOM_IMAGES
layout(binding = 2) uniform sampler2D roomMap;
#endif
#ifdef DEPTH_LAYERS
uniform float alphaPlaneDistance;
layout(binding = 3) uniform sampler2D layerMap;
#endif
#ifdef NIGHT
uniform float lightThreshold;
#endif

varying vec3 objectPosition;
varying vec3 objectNormal;
varying vec3 objectViewDirection;
varying vec3 worldNormal;
varying vec3 worldViewDirection;
varying float facadeLight;

// The space the rooms are counted in: the facade's frame, or the object's own axes.
#ifdef FACADE_FRAME
varying vec3 facadePosition;
varying vec3 facadeViewDirection;
varying vec3 facadeNormal;
#define roomPosition facadePosition
#define roomViewDirection facadeViewDirection
#define roomNormal facadeNormal
#else
#define roomPosition objectPosition
#define roomViewDirection objectViewDirection
#define roomNormal objectNormal
#endif

// The picture camera's distance in front of the window, in room depths: it is the one the
// media tool rendered the pictures with (kPictureCameraDistance).
const float pictureCameraDistance = 1.0;

// The room behind a surface point. Scaled by the wall frequencies every room is a unit
// cube, so local coordinates run 0..1 inside it.
struct RoomView {
    vec3 cell;      // integer room index
    float seed;     // the room's random number, 0..1: its choices are taken from it with pick()
    vec3 entry;     // where the ray enters, 0..1
    vec3 ray;       // in room units, of the length of the direction given
    vec3 exit;      // where it meets the room's far surface, 0..1
    vec3 exitAxis;  // 1 on the axis of that surface, 0 on the others
    float exitDistance;
    vec3 alongX;    // room units from one pixel to the next across the screen
    vec3 alongY;    // and down it
    vec3 rayX;      // how the ray changes from one pixel to the next across the screen
    vec3 rayY;      // and down it
};

RoomView viewRoom(vec3 position, vec3 direction, vec3 normal, vec3 frequencies)
{
    RoomView room;
    vec3 start = position * frequencies;
    // Never exactly 0, so t below is finite or infinite but not NaN.
    room.ray = direction * frequencies + 1.0e-7;
    // A hair behind the surface, so a surface lying on a room plane picks the room inside.
    room.cell = floor(start - normal * frequencies * 1.0e-4);
    room.entry = start - room.cell;
    room.alongX = dFdx(start);
    room.alongY = dFdy(start);
    room.rayX = dFdx(room.ray);
    room.rayY = dFdy(room.ray);
    room.seed = roomRandom(room.cell, 50u);
    vec3 t = (step(0.0, room.ray) - room.entry) / room.ray;
    room.exitDistance = min(min(t.x, t.y), t.z);
    room.exitAxis = step(t, vec3(room.exitDistance));
    room.exit = room.entry + room.ray * room.exitDistance;
    return room;
}

// The mip level of a picture with texelsPerRoom texels along each axis of a room, from the
// room's size on screen at the glass. The rasteriser would take it from the derivatives of
// the picture coordinates instead, which jump where two rooms meet and, in a cube map or
// from one layer to the next, where the surface does (a few pixels of the smallest level
// along those edges); for the cube-map rooms that cost 6 % more frame time here. Never past
// the program's last level, which a full chain would go on below.
float mipLevel(RoomView room, vec3 texelsPerRoom)
{
    float level = log2(max(length(room.alongX * texelsPerRoom), length(room.alongY * texelsPerRoom)));
    return min(level, coarsestLevel(min(texelsPerRoom.x, texelsPerRoom.y)));
}

// One of choices (0, 1, ... choices - 1) from the room's seed; the seed keeps the bits left.
// A room hashes once per pixel, the dearest part of a choice on a software rasteriser, and
// its few choices share the hash's 24 bits.
float pick(inout float seed, float choices)
{
    seed *= choices;
    float choice = floor(seed);
    seed -= choice;
    return choice;
}

// The room as seen through the window in the surface: axes across (left to right), up,
// and into the room.
struct Window {
    vec3 across;
    vec3 up;
    vec3 inwards;
};

Window windowIn(vec3 normal)
{
    vec3 a = abs(normal);
    vec3 n = sign(normal) * step(max(max(a.x, a.y), a.z), a);
    Window window;
    window.across = a.y > max(a.x, a.z) ? vec3(1.0, 0.0, 0.0) : vec3(n.z, 0.0, -n.x);
    window.up = cross(n, window.across);
    window.inwards = -n;
    return window;
}

// A room point as seen through the window: across, up, and depth from the glass, all 0..1.
vec3 throughWindow(vec3 local, Window window)
{
    vec3 c = local - 0.5;
    return vec3(dot(c, window.across), dot(c, window.up), dot(c, window.inwards)) + 0.5;
}

#ifdef CUBE_MAP_ROOMS
// The exit point seen from the room's centre is the cube map direction. The rooms share
// each face, n x n (rooms/RoomPacking.h): room k = i + n j lies in the cell
// (i, j, (i + j) mod n) of the cube, its direction shrunk into that cell.
vec3 cubeMapRoom(inout RoomView room)
{
    vec3 direction = room.exit * 2.0 - 1.0;
    float kind = pick(room.seed, roomCount);
    direction.xz *= vec2(pick(room.seed, 2.0), pick(room.seed, 2.0)) * 2.0 - 1.0;
    float across = ceil(sqrt(roomCount) - 0.001);
    float i = mod(kind, across);
    float j = floor(kind / across);
    vec3 cell = vec3(i, j, mod(i + j, across));
    // Kept a texel inside the cell, so filtering never reaches the next room.
    vec3 inCell = mix((clamp(direction, -0.99, 0.99) + 1.0 + 2.0 * cell) / across - 1.0, sign(direction), room.exitAxis);
    float roomTexels = float(textureSize(roomMap, 0).x) / across;
    return textureLod(roomMap, inCell, mipLevel(room, vec3(roomTexels))).rgb;
}
#endif

#ifdef PROJECTED_ROOM_IMAGES
// The picture is a one-point perspective from a camera on the room's axis: a point at
// depth d shows at its place across and up shrunk towards the centre by c / (c + d).
// Back wall, side walls, floor and ceiling all come out of that one mapping. (A user's
// picture taken for another depth is mapped to this one as it is read: rooms/RoomPacking.)
vec3 projectedRoomImage(inout RoomView room, Window window)
{
    vec3 seen = throughWindow(room.exit, window);
    float picture = pick(room.seed, roomCount);
    float shrink = pictureCameraDistance / (pictureCameraDistance + seen.z);
    vec2 uv = 0.5 + (seen.xy - 0.5) * vec2(1.0, -1.0) * shrink;
    uv.x = mix(uv.x, 1.0 - uv.x, pick(room.seed, 2.0));
    uv = clamp(uv, 0.003, 0.997);
    float across = ceil(sqrt(roomCount) - 0.001);
    uv = (uv + vec2(mod(picture, across), floor(picture / across))) / across;
    // The picture's coordinates run on across the room's surfaces, so their own steps give
    // the right level but where two rooms meet, where they jump (here that was 4 % cheaper
    // than mipLevel). Shortened to the picture's last level, as the facade's: there a full
    // chain reads what the program's does.
    vec2 alongX = dFdx(uv);
    vec2 alongY = dFdy(uv);
    vec2 texels = vec2(textureSize(roomMap, 0));
    float last = exp2(coarsestLevel(min(texels.x, texels.y) / across));
    float longest = max(dot(alongX * texels, alongX * texels), dot(alongY * texels, alongY * texels));
    float shorten = inversesqrt(max(longest / (last * last), 1.0));
    return textureGrad(roomMap, uv, alongX * shorten, alongY * shorten).rgb;
}
#endif

#ifdef FULL_TEXTURES
// The plane-cast rooms' look (Vantorel.frag, FULL_TEXTURES or VARIATION_TEXTURES) from the
// surface the ray leaves the room by: its kind picks the atlas tile and the light it gets,
// dimmer further in.
vec3 texturedRoom(RoomView room, vec3 normal)
{
    vec3 local = room.exit;
    float surface = 0.0;
    vec2 uv;
    float kindLight;
    if (room.exitAxis.y > 0.0) {
        surface = room.ray.y > 0.0 ? 2.0 : 1.0;
        uv = local.xz;
        kindLight = room.ray.y > 0.0 ? 1.0 : 0.85;
    } else if (room.exitAxis.x > 0.0) {
        uv = vec2(local.z, 1.0 - local.y);
        kindLight = 0.9;
    } else {
        uv = vec2(local.x, 1.0 - local.y);
        kindLight = 0.78;
    }
    float depth = room.exitDistance * max(dot(room.ray, -normal), 0.0);
    uv = clamp(uv, 0.004, 0.996);
    // The level is the exit plane's own (stepOnPlane), not the rasteriser's from uv.
    vec3 dx = stepOnPlane(room.alongX, room.rayX, room.ray, room.exitDistance, room.exitAxis);
    vec3 dy = stepOnPlane(room.alongY, room.rayY, room.ray, room.exitDistance, room.exitAxis);
#ifdef VARIATION_TEXTURES
    // The plane-cast rooms' own hash per surface, not room.seed: both forms pick the same tiles.
    vec2 tile = variantTileSize;
    vec2 atlasTile = variantTile(room.cell, surface);
#else
    vec2 tile = vec2(1.0 / 3.0, 1.0);
    vec2 atlasTile = vec2(surface, 0.0);
#endif
    vec2 uvX = (room.exitAxis.y > 0.0 ? dx.xz : vec2(room.exitAxis.x > 0.0 ? dx.z : dx.x, -dx.y)) * tile;
    vec2 uvY = (room.exitAxis.y > 0.0 ? dy.xz : vec2(room.exitAxis.x > 0.0 ? dy.z : dy.x, -dy.y)) * tile;
    vec3 colour = textureGrad(roomMap, (uv + atlasTile) * tile, uvX, uvY).rgb;
    return colour * kindLight * (1.0 - 0.35 * clamp(depth, 0.0, 1.0));
}
#endif

vec3 roomLight(inout RoomView room)
{
#ifdef NIGHT
    // Lit rooms glow whatever the sun does: mostly warm bulbs, some cool tubes and screens.
    // The share of lit rooms is taken in steps of 1/64.
    bool lit = (pick(room.seed, 64.0) + 0.5) / 64.0 < lightThreshold;
    vec3 tint = pick(room.seed, 3.0) < 2.0 ? vec3(1.4, 1.02, 0.62) : vec3(0.8, 0.98, 1.35);
    return lit ? tint : vec3(0.03, 0.035, 0.06);
#else
    return vec3(1.0);
#endif
}

#ifdef DEPTH_LAYERS
// Where a layer shows: its place in layerMap, 3 x 2 tiles (the four cut-outs in the first
// two columns, the curtain and the blind in the third), and whether it covers the pixel.
struct Layer {
    vec2 uv;
    bool shown;
};

vec2 layerTile(vec2 uv, vec2 tile)
{
    return (clamp(uv, 0.002, 0.998) + tile) * vec2(1.0 / 3.0, 0.5);
}

// The cut-out layer, alphaPlaneDistance behind the glass and parallel to it, where the ray
// reaches it inside the room; one of four cut-outs, none in a fifth of the rooms.
Layer furnitureLayer(inout RoomView room, vec3 direction, vec3 normal, Window window)
{
    float along = alphaPlaneDistance / max(dot(direction, -normal), 1.0e-6);
    vec3 seen = throughWindow(room.entry + room.ray * along, window);
    float kind = pick(room.seed, 5.0);
    Layer layer;
    layer.uv = layerTile(vec2(seen.x, 1.0 - seen.y), vec2(mod(kind, 2.0), floor(kind * 0.5)));
    layer.shown = along > 0.0 && along < room.exitDistance && kind < 4.0;
    return layer;
}

// A curtain pair drawn in from both sides, or a blind let down from the top, a little
// behind the glass; each room has its own and its own amount closed.
Layer windowLayer(inout RoomView room, Window window)
{
    float along = 0.04 / max(dot(room.ray, window.inwards), 1.0e-6);
    vec3 seen = throughWindow(room.entry + room.ray * along, window);
    float closed = pick(room.seed, 16.0) / 15.0;
    closed = closed < 0.25 ? 0.0 : 0.1 + 0.6 * closed;
    Layer layer;
    if (pick(room.seed, 2.0) < 1.0) {
        // The panels gather towards the sides: the cloth's folds crowd as it opens.
        float width = 0.5 * closed;
        float fromSide = min(seen.x, 1.0 - seen.x);
        layer.uv = layerTile(vec2(fromSide / max(width, 1.0e-3), 1.0 - seen.y), vec2(2.0, 0.0));
        layer.shown = fromSide < width;
    } else {
        // The slats hang from the bottom rail, which sits at 1 - closed.
        float aboveRail = seen.y - (1.0 - closed);
        layer.uv = layerTile(vec2(seen.x, 1.0 - aboveRail), vec2(2.0, 1.0));
        layer.shown = aboveRail > 0.0;
    }
    return layer;
}
#endif

void main()
{
    vec3 frequencies = wallFrequencies;
    RoomView room = viewRoom(roomPosition, roomViewDirection, roomNormal, frequencies);
#if defined(PROJECTED_ROOM_IMAGES) || defined(DEPTH_LAYERS)
    Window window = windowIn(roomNormal);
#endif
#ifdef PROJECTED_ROOM_IMAGES
    vec3 interior = projectedRoomImage(room, window);
#elif defined(FULL_TEXTURES)
    vec3 interior = texturedRoom(room, roomNormal);
#else
    vec3 interior = cubeMapRoom(room);
#endif
    vec3 light = roomLight(room);
    interior *= light;
#ifdef DEPTH_LAYERS
    // Front to back: where the curtain or blind hangs, the cloth over the room; elsewhere the
    // cut-out over the room. One fetch serves both layers (a fetch costs about as much as the
    // room itself on a software rasteriser), so no cut-out shows through the cloth. The
    // layers take the room's light; the cloth lets a little of it through from behind.
    Layer cloth = windowLayer(room, window);
    Layer furniture = furnitureLayer(room, roomViewDirection, normalize(roomNormal), window);
    vec2 tileTexels = vec2(textureSize(layerMap, 0)) / vec2(3.0, 2.0);
    vec4 layer = textureLod(layerMap, cloth.shown ? cloth.uv : furniture.uv, mipLevel(room, tileTexels.xyx));
    if (cloth.shown)
        interior = layer.rgb * light * 0.85 + interior * (1.0 - layer.a * 0.92);
    else if (furniture.shown)
        interior = layer.rgb * light * 0.9 + interior * (1.0 - layer.a);
#endif

    vec3 worldView = normalize(worldViewDirection);
    vec3 n = normalize(worldNormal);
    vec3 sky = textureCube(reflectionMap, reflect(worldView, n)).rgb;
    float grazing = pow(1.0 - clamp(dot(-worldView, n), 0.0, 1.0), 4.0);
    vec4 facade = facadeColour(facadeMap, roomPosition, roomNormal, frequencies);
#ifdef NIGHT
    // Moonlight on the wall, and a little of the room's own light round its window.
    vec3 wall = facade.rgb * (vec3(0.05, 0.055, 0.085) + 0.07 * light);
    vec3 glass = mix(interior, sky, 0.1 + 0.6 * grazing);
#else
    vec3 wall = facade.rgb * facadeLight;
    vec3 glass = mix(interior, sky, 0.12 + 0.6 * grazing);
#endif
    gl_FragColor = vec4(mix(glass, wall, facade.a), 1.0);
}
