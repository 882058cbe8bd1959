#version 130
// Other forms of room shading behind the same facades and room grid as the Vantorel
// rooms. Instead of casting planes and texturing each surface, they find where the view
// ray leaves its room and look that point up in a picture of a whole room, light baked in.
//
// Each material's .program declaration switches a form on:
//   CUBE_MAP_ROOMS          roomMap is a cube map holding four rooms; a room picks one and a mirroring
//   PROJECTED_ROOM_IMAGES   roomMap holds four head-on pictures of rooms (2 x 2); a room picks one
//   DEPTH_LAYERS            a curtain or blind at the glass and a cut-out alphaPlaneDistance inside
//                           (declares alphaPlaneDistance)
//   NIGHT                   lights on in the share lightThreshold of the rooms, warm or cool, a dark
//                           facade, and reflectionMap holds the night sky (declares lightThreshold)

// Samplers of several types: fixed units keep the linker's check (two types on one unit)
// quiet before OGRE sets them. The order is the materials' texture units.
#extension GL_ARB_shading_language_420pack : require

#include "RoomGrid.glsl"

uniform vec3 wallFrequencies;
layout(binding = 0) uniform sampler2D facadeMap;
layout(binding = 1) uniform samplerCube reflectionMap;
#ifdef CUBE_MAP_ROOMS
layout(binding = 2) uniform samplerCube roomMap;
#endif
#ifdef PROJECTED_ROOM_IMAGES
layout(binding = 2) uniform sampler2D roomMap;
#endif
#ifdef DEPTH_LAYERS
uniform float alphaPlaneDistance;
layout(binding = 3) uniform sampler2D windowDressing;
layout(binding = 4) uniform sampler2D cutoutMap;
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

// The picture camera's distance in front of the window, in room depths: it is the one the
// media tool rendered the pictures with (kPictureCameraDistance).
const float pictureCameraDistance = 1.0;

// The room behind a surface point. Scaled by the wall frequencies every room is a unit
// cube, so local coordinates run 0..1 inside it.
struct RoomView {
    vec3 cell;      // integer room index: the seed
    vec3 entry;     // where the ray enters, 0..1
    vec3 ray;       // in room units, of the length of the direction given
    vec3 exit;      // where it meets the room's far surface, 0..1
    vec3 exitAxis;  // 1 on the axis of that surface, 0 on the others
    float exitDistance;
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
    vec3 t = (step(0.0, room.ray) - room.entry) / room.ray;
    room.exitDistance = min(min(t.x, t.y), t.z);
    room.exitAxis = step(t, vec3(room.exitDistance));
    room.exit = room.entry + room.ray * room.exitDistance;
    return room;
}

// A room point as seen through the window in the surface: across (left to right), up,
// and depth from the glass, all 0..1.
vec3 throughWindow(vec3 local, vec3 normal)
{
    vec3 a = abs(normal);
    vec3 n = sign(normal) * step(max(max(a.x, a.y), a.z), a);
    vec3 right = a.y > max(a.x, a.z) ? vec3(1.0, 0.0, 0.0) : vec3(n.z, 0.0, -n.x);
    vec3 c = local - 0.5;
    return vec3(dot(c, right), dot(c, cross(n, right)), -dot(c, n)) + 0.5;
}

#ifdef CUBE_MAP_ROOMS
// The exit point seen from the room's centre is the cube map direction. The four rooms
// share each face, 2 x 2 (tools/media/textures/RoomCubeMaps.h): a room's direction is
// halved on the face's two other axes and moved into its quarter.
vec3 cubeMapRoom(RoomView room)
{
    vec3 direction = room.exit * 2.0 - 1.0;
    direction.xz *= step(0.5, vec2(roomRandom(room.cell, 51u), roomRandom(room.cell, 52u))) * 2.0 - 1.0;
    float kind = floor(roomRandom(room.cell, 50u) * 4.0);
    vec2 bits = vec2(mod(kind, 2.0), floor(kind * 0.5));
    vec3 quarter = vec3(bits, abs(bits.x - bits.y)) - 0.5;
    // Kept a texel inside the quarter, so filtering never reaches the next room.
    vec3 inQuarter = mix(clamp(direction, -0.99, 0.99) * 0.5 + quarter, sign(direction), room.exitAxis);
    return textureCube(roomMap, inQuarter).rgb;
}
#endif

#ifdef PROJECTED_ROOM_IMAGES
// The picture is a one-point perspective from a camera on the room's axis: a point at
// depth d shows at its place across and up shrunk towards the centre by c / (c + d).
// Back wall, side walls, floor and ceiling all come out of that one mapping.
vec3 projectedRoomImage(RoomView room, vec3 normal)
{
    vec3 seen = throughWindow(room.exit, normal);
    float shrink = pictureCameraDistance / (pictureCameraDistance + seen.z);
    vec2 uv = 0.5 + (seen.xy - 0.5) * vec2(1.0, -1.0) * shrink;
    if (roomRandom(room.cell, 61u) < 0.5)
        uv.x = 1.0 - uv.x;
    float picture = floor(roomRandom(room.cell, 60u) * 4.0);
    uv = clamp(uv, 0.003, 0.997);
    return texture2D(roomMap, (uv + vec2(mod(picture, 2.0), floor(picture * 0.5))) * 0.5).rgb;
}
#endif

vec3 roomLight(vec3 cell)
{
#ifdef NIGHT
    // Lit rooms glow whatever the sun does: mostly warm bulbs, some cool tubes and screens.
    if (roomRandom(cell, 70u) >= lightThreshold)
        return vec3(0.03, 0.035, 0.06);
    return roomRandom(cell, 71u) < 0.65 ? vec3(1.4, 1.02, 0.62) : vec3(0.8, 0.98, 1.35);
#else
    return vec3(1.0);
#endif
}

#ifdef DEPTH_LAYERS
// The cut-out layer, alphaPlaneDistance behind the glass and parallel to it, where the ray
// reaches it inside the room; one of four cut-outs (2 x 2), none in a fifth of the rooms.
vec4 furnitureLayer(RoomView room, vec3 direction, vec3 normal)
{
    vec3 n = normalize(normal);
    float along = alphaPlaneDistance / max(dot(direction, -n), 1.0e-6);
    vec3 seen = throughWindow(room.entry + room.ray * along, normal);
    float kind = floor(roomRandom(room.cell, 31u) * 5.0);
    vec2 uv = (clamp(vec2(seen.x, 1.0 - seen.y), 0.002, 0.998) + vec2(mod(kind, 2.0), floor(kind * 0.5))) * 0.5;
    vec4 cutout = texture2D(cutoutMap, uv);
    bool shown = along > 0.0 && along < room.exitDistance && kind < 4.0;
    return shown ? cutout : vec4(0.0);
}

// A curtain pair drawn in from both sides, or a blind let down from the top, a little
// behind the glass; each room has its own and its own amount open.
vec4 windowLayer(RoomView room, vec3 normal)
{
    vec3 n = normalize(normal);
    float along = 0.04 / max(dot(room.ray, -n), 1.0e-6);
    vec3 seen = throughWindow(room.entry + room.ray * along, normal);
    float closed = roomRandom(room.cell, 80u);
    closed = closed < 0.15 ? 0.0 : 0.15 + 0.8 * closed;
    vec2 uv;
    float covers;
    if (roomRandom(room.cell, 81u) < 0.5) {
        // The panels gather towards the sides: the cloth's folds crowd as it opens.
        float width = 0.5 * closed;
        float fromSide = min(seen.x, 1.0 - seen.x);
        uv = vec2(fromSide / max(width, 1.0e-3), 1.0 - seen.y);
        covers = step(fromSide, width);
    } else {
        // The slats hang from the bottom rail, which sits at 1 - closed.
        float aboveRail = seen.y - (1.0 - closed);
        uv = vec2(seen.x + 1.0, 1.0 - aboveRail);
        covers = step(0.0, aboveRail);
    }
    vec4 cloth = texture2D(windowDressing, clamp(uv, vec2(0.002), vec2(1.998, 0.998)) * vec2(0.5, 1.0));
    return cloth * covers;
}
#endif

void main()
{
    vec3 frequencies = wallFrequencies;
    RoomView room = viewRoom(objectPosition, objectViewDirection, objectNormal, frequencies);
#ifdef PROJECTED_ROOM_IMAGES
    vec3 interior = projectedRoomImage(room, objectNormal);
#else
    vec3 interior = cubeMapRoom(room);
#endif
    vec3 light = roomLight(room.cell);
    interior *= light;
#ifdef DEPTH_LAYERS
    // Front to back: the glass's curtain or blind over the cut-out over the room. The layers
    // take the room's light; the cloth lets a little of it through from behind.
    vec4 furniture = furnitureLayer(room, objectViewDirection, objectNormal);
    interior = furniture.rgb * light * 0.9 + interior * (1.0 - furniture.a);
    vec4 cloth = windowLayer(room, objectNormal);
    interior = cloth.rgb * light * 0.85 + interior * (1.0 - cloth.a * 0.92);
#endif

    vec3 worldView = normalize(worldViewDirection);
    vec3 n = normalize(worldNormal);
    vec3 sky = textureCube(reflectionMap, reflect(worldView, n)).rgb;
    float grazing = pow(1.0 - clamp(dot(-worldView, n), 0.0, 1.0), 4.0);
    vec4 facade = texture2D(facadeMap, facadeCoordinates(objectPosition, objectNormal, frequencies));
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
