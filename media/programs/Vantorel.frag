#version 130
// Vantorel: rooms drawn inside a building on plain facade geometry.
//
// The view ray is cast in object space into a regular grid of rooms whose planes lie at
// multiples of 1/wallFrequencies along each axis. Scaled by the frequencies, every room
// is a unit cube with integer corners, so the next plane per axis is the next integer
// and the nearest of the three hits is the surface seen. The integer cell of the room is
// its seed. The cost per pixel is the same for any number of rooms.
//
// Each material's .program declaration switches features on:
//   INTERIOR                 rooms behind the surface (declares wallFrequencies)
//   CEILINGS_ONLY            only the ceiling planes
//   CEILINGS_AND_FLOORS      only ceilings and floors
//   UNTEXTURED_ROOMS         flat colour per kind of surface
//   UNIFORM_TEXTURE          uniformMap on every surface
//   CEILING_TEXTURE          ceilingMap on ceilings, flat colours elsewhere
//   FULL_TEXTURES            roomMap: wall, floor and ceiling side by side
//   VARIATION_TEXTURES       roomMap: four variants across, wall, floor, ceiling down; a room picks its own
//   LIGHT_VARIATION          some rooms lit, some dark (declares lightThreshold)
//   ALPHA_PLANE              a cut-out layer inside each room (declares alphaPlaneDistance)
//   DISPLACED_WALLS          walls moved per room (declares displacementStrengths)
//   FACADE                   facadeMap with reflectionMap on the glass; rooms show through its windows
//   REFLECTION_ONLY          reflectionMap alone
//   DEPTH_ONLY               early z-out material, first pass: depth alone, no colour

// Samplers all sit on unit 0 until OGRE sets them; binding the cube map apart keeps the
// linker's check (different sampler types on one unit) quiet.
#extension GL_ARB_shading_language_420pack : require

// Recipes without rooms declare no wallFrequencies, so the program cannot tune them; their
// windows sit where the rooms' default wallFrequencies (Vantorel.program) put them.
#define DEFAULT_FREQUENCIES vec3(@ROOMS_PER_UNIT@, @STOREYS_PER_UNIT@, @ROOMS_PER_UNIT@)
#define NO_HIT 1.0e30

#ifdef INTERIOR
uniform vec3 wallFrequencies;
#endif
#ifdef LIGHT_VARIATION
uniform float lightThreshold;
#endif
#ifdef ALPHA_PLANE
uniform float alphaPlaneDistance;
uniform sampler2D cutoutMap;
#endif
#ifdef DISPLACED_WALLS
uniform vec3 displacementStrengths;
#endif
#ifdef FACADE
uniform sampler2D facadeMap;
layout(binding = 1) uniform samplerCube reflectionMap;
#endif
#ifdef REFLECTION_ONLY
uniform samplerCube reflectionMap;
#endif
#ifdef UNIFORM_TEXTURE
uniform sampler2D uniformMap;
#endif
#ifdef CEILING_TEXTURE
uniform sampler2D ceilingMap;
#endif
#if defined(FULL_TEXTURES) || defined(VARIATION_TEXTURES)
// One map for all surfaces: a branch would not save the other fetches on a software
// rasteriser, which runs both sides of every branch.
uniform sampler2D roomMap;
#endif

varying vec3 objectPosition;
varying vec3 objectNormal;
varying vec3 objectViewDirection;
varying vec3 worldNormal;
varying vec3 worldViewDirection;
varying float facadeLight;

#include "RoomGrid.glsl"

#ifdef INTERIOR
#ifdef DISPLACED_WALLS
// Offset of wall plane k along one axis, for one line of rooms, within +-0.35 of a room.
float wallOffset(float plane, float line, float strength, uint axis)
{
    return strength * 0.7 * (roomRandom(vec3(plane, line, 0.0), axis) - 0.5);
}

// The cell whose displaced walls enclose coordinate (in room units).
float displacedCell(float coordinate, float line, float strength, uint axis)
{
    float k = floor(coordinate);
    if (coordinate < k + wallOffset(k, line, strength, axis))
        return k - 1.0;
    if (coordinate >= k + 1.0 + wallOffset(k + 1.0, line, strength, axis))
        return k + 1.0;
    return k;
}
#endif

struct RoomHit {
    vec3 cell;      // integer room index: the seed
    vec2 uv;        // texture coordinates on the surface hit
    float kind;     // 0 wall across x, 1 wall across z, 2 floor, 3 ceiling, -1 nothing
                    // (so max(kind - 1, 0) is 0 wall, 1 floor, 2 ceiling: the map's layout)
    float distance; // along the ray, in units of the ray given
    vec3 low;       // room corners in room units
    vec3 high;
    vec2 uvX;       // how uv moves from one pixel to the next across the screen
    vec2 uvY;       // and down it
};

// start and ray in room units: the surface point and the view direction, both scaled by
// the frequencies. The ray need not be of unit length.
RoomHit castIntoRooms(vec3 start, vec3 ray, vec3 normal, vec3 frequencies)
{
    // Never exactly 0, so t below is finite or infinite but not NaN.
    ray += 1.0e-7;
    vec3 towards = step(0.0, ray);

    RoomHit hit;
    // A hair behind the surface, so a surface lying on a room plane picks the room inside.
    hit.cell = floor(start - normal * frequencies * 1.0e-4);
#ifdef DISPLACED_WALLS
    vec3 inside = start - normal * frequencies * 1.0e-4;
    vec3 s = displacementStrengths;
    hit.cell.y = displacedCell(inside.y, 0.0, s.y, 1u);
    hit.cell.x = displacedCell(inside.x, hit.cell.y, s.x, 2u);
    hit.cell.z = displacedCell(inside.z, hit.cell.y, s.z, 3u);
    hit.low = hit.cell + vec3(wallOffset(hit.cell.x, hit.cell.y, s.x, 2u), wallOffset(hit.cell.y, 0.0, s.y, 1u),
                              wallOffset(hit.cell.z, hit.cell.y, s.z, 3u));
    hit.high = hit.cell + 1.0 + vec3(wallOffset(hit.cell.x + 1.0, hit.cell.y, s.x, 2u),
                                     wallOffset(hit.cell.y + 1.0, 0.0, s.y, 1u),
                                     wallOffset(hit.cell.z + 1.0, hit.cell.y, s.z, 3u));
    vec3 t = (mix(hit.low, hit.high, towards) - start) / ray;
#else
    hit.low = hit.cell;
    hit.high = hit.cell + 1.0;
    vec3 t = (hit.cell + towards - start) / ray;
#endif
#if defined(CEILINGS_ONLY) || defined(CEILINGS_AND_FLOORS)
    t.xz = vec2(NO_HIT);
#endif
#ifdef CEILINGS_ONLY
    if (ray.y < 0.0)
        t.y = NO_HIT;
#endif
    hit.distance = min(min(t.x, t.y), t.z);
#ifdef DISPLACED_WALLS
    vec3 local = (start + ray * hit.distance - hit.low) / (hit.high - hit.low);
#else
    vec3 local = start + ray * hit.distance - hit.cell;
#endif
    if (hit.distance >= NO_HIT) {
        hit.kind = -1.0;
        hit.uv = vec2(0.0);
    } else if (hit.distance == t.y) {
        hit.kind = ray.y > 0.0 ? 3.0 : 2.0;
        hit.uv = local.xz;
    } else if (hit.distance == t.x) {
        hit.kind = 0.0;
        hit.uv = vec2(local.z, 1.0 - local.y);
    } else {
        hit.kind = 1.0;
        hit.uv = vec2(local.x, 1.0 - local.y);
    }
    return hit;
}

// How uv moves from one pixel to the next across the screen and down it, on the plane hit,
// so it does not jump where the planes meet (stepOnPlane). The grid stands still while the
// camera looks, so the ray moves as the surface point does: by step, and the hit by
// (1 + t) (step - ray step_n / ray_n) along the plane's normal axis n.
void uvSteps(inout RoomHit hit, vec3 alongX, vec3 alongY, vec3 ray)
{
    // (ray, step across, step down) along the normal and along uv: floor and ceiling (x, z),
    // walls across x (z, -y), across z (x, -y).
    bool level = hit.kind >= 2.0;
    bool acrossX = hit.kind == 0.0;
    vec3 x = vec3(ray.x, alongX.x, alongY.x);
    vec3 y = vec3(ray.y, alongX.y, alongY.y);
    vec3 z = vec3(ray.z, alongX.z, alongY.z);
    vec3 n = level ? y : (acrossX ? x : z);
    vec3 u = acrossX ? z : x;
    vec3 v = level ? z : -y;
    vec2 k = n.yz / n.x;
    float grow = 1.0 + hit.distance;
    hit.uvX = grow * (vec2(u.y, v.y) - vec2(u.x, v.x) * k.x);
    hit.uvY = grow * (vec2(u.z, v.z) - vec2(u.x, v.x) * k.y);
#ifdef DISPLACED_WALLS
    vec3 size = hit.high - hit.low;
    vec2 uvSize = vec2(acrossX ? size.z : size.x, level ? size.z : size.y);
    hit.uvX /= uvSize;
    hit.uvY /= uvSize;
#endif
}

#ifdef ALPHA_PLANE
// Picks one of the four cut-outs (a 2 x 2 atlas) for this room.
vec2 cutoutCoordinates(vec2 uv, vec3 cell)
{
    float variant = floor(roomRandom(cell, 31u) * 4.0);
    return (clamp(uv, 0.002, 0.998) + vec2(mod(variant, 2.0), floor(variant * 0.5))) * 0.5;
}
#endif

vec3 flatColour(float kind)
{
    if (kind == 3.0)
        return vec3(0.92, 0.91, 0.87);
    if (kind == 2.0)
        return vec3(0.50, 0.36, 0.24);
    return vec3(0.78, 0.72, 0.62);
}

vec3 surfaceColour(RoomHit hit)
{
#if defined(UNTEXTURED_ROOMS)
    return flatColour(hit.kind);
#elif defined(UNIFORM_TEXTURE)
    return textureGrad(uniformMap, hit.uv, hit.uvX, hit.uvY).rgb;
#elif defined(CEILING_TEXTURE)
    if (hit.kind == 3.0)
        return textureGrad(ceilingMap, hit.uv, hit.uvX, hit.uvY).rgb;
    return flatColour(hit.kind);
#else
    float surface = max(hit.kind - 1.0, 0.0);
    vec2 uv = clamp(hit.uv, 0.004, 0.996);
#ifdef VARIATION_TEXTURES
    vec2 tile = variantTileSize;
    return textureGrad(roomMap, (uv + variantTile(hit.cell, surface)) * tile, hit.uvX * tile, hit.uvY * tile).rgb;
#else
    vec2 tile = vec2(1.0 / 3.0, 1.0);
    return textureGrad(roomMap, (uv + vec2(surface, 0.0)) * tile, hit.uvX * tile, hit.uvY * tile).rgb;
#endif
#endif
}

// How much light reaches a surface: each kind faces the room light differently, and
// the back of a room is dimmer than the part near the window.
float surfaceLight(RoomHit hit, vec3 ray, vec3 normal)
{
    float kindLight = hit.kind == 3.0 ? 1.0 : (hit.kind == 2.0 ? 0.85 : (hit.kind == 0.0 ? 0.9 : 0.78));
    float depth = hit.distance * max(dot(ray, -normal), 0.0);
    return kindLight * (1.0 - 0.35 * clamp(depth, 0.0, 1.0));
}

vec3 roomLight(vec3 cell)
{
#ifdef LIGHT_VARIATION
    if (roomRandom(cell, 20u) >= lightThreshold)
        return vec3(0.2, 0.21, 0.3);
    return vec3(1.05, 0.98, 0.86);
#else
    return vec3(1.0);
#endif
}

// direction: from the camera to the surface, of any length.
vec3 interiorColour(vec3 position, vec3 direction, vec3 normal, vec3 frequencies)
{
    vec3 start = position * frequencies;
    vec3 ray = direction * frequencies;
    RoomHit hit = castIntoRooms(start, ray, normal, frequencies);
    vec3 alongX = dFdx(start);
    vec3 alongY = dFdy(start);
    uvSteps(hit, alongX, alongY, ray);
#if defined(CEILINGS_ONLY) || defined(CEILINGS_AND_FLOORS)
    if (hit.kind < 0.0)
        return vec3(0.04, 0.04, 0.05);
#endif
    vec3 light = roomLight(hit.cell);
    vec3 colour = surfaceColour(hit) * surfaceLight(hit, ray, normal) * light;
#ifdef ALPHA_PLANE
    // The layer stands parallel to the window, alphaPlaneDistance inside; it is seen only
    // when the ray reaches it before leaving the room.
    vec3 n = normalize(normal);
    float along = alphaPlaneDistance / max(dot(direction, -n), 1.0e-6);
    if (abs(n.y) < 0.5 && along < hit.distance && roomRandom(hit.cell, 30u) < 0.8) {
        vec3 local = (start + ray * along - hit.low) / (hit.high - hit.low);
        bool acrossX = abs(n.x) > abs(n.z);
        vec2 uv = vec2(acrossX ? local.z : local.x, 1.0 - local.y);
        vec3 dx = stepOnPlane(alongX, alongX, ray, along, n / frequencies) / (hit.high - hit.low);
        vec3 dy = stepOnPlane(alongY, alongY, ray, along, n / frequencies) / (hit.high - hit.low);
        // The atlas is 2 x 2.
        vec2 uvX = vec2(acrossX ? dx.z : dx.x, -dx.y) * 0.5;
        vec2 uvY = vec2(acrossX ? dy.z : dy.x, -dy.y) * 0.5;
        vec4 cutout = textureGrad(cutoutMap, cutoutCoordinates(uv, hit.cell), uvX, uvY);
        colour = colour * (1.0 - cutout.a) + cutout.rgb * light * 0.95;
    }
#endif
    return colour;
}
#endif

void main()
{
#ifdef DEPTH_ONLY
    // Its colour is never written; the pass lays depth for the next one.
    gl_FragColor = vec4(0.0);
    return;
#endif

#ifdef INTERIOR
    vec3 frequencies = wallFrequencies;
#else
    vec3 frequencies = DEFAULT_FREQUENCIES;
#endif

#if defined(FACADE) || defined(REFLECTION_ONLY)
    vec3 worldView = normalize(worldViewDirection);
    vec3 n = normalize(worldNormal);
    vec3 sky = textureCube(reflectionMap, reflect(worldView, n)).rgb;
    float grazing = pow(1.0 - clamp(dot(-worldView, n), 0.0, 1.0), 4.0);
#endif

#ifdef REFLECTION_ONLY
    gl_FragColor = vec4(sky, 1.0);
    return;
#endif

#ifdef INTERIOR
    vec3 interior = interiorColour(objectPosition, objectViewDirection, objectNormal, frequencies);
#endif

#ifdef FACADE
    vec4 facade = facadeColour(facadeMap, objectPosition, objectNormal, frequencies);
    vec3 wall = facade.rgb * facadeLight;
#ifdef INTERIOR
    vec3 glass = mix(interior, sky, 0.12 + 0.6 * grazing);
#else
    vec3 glass = mix(vec3(0.07, 0.09, 0.11), sky, 0.45 + 0.5 * grazing);
#endif
    gl_FragColor = vec4(mix(glass, wall, facade.a), 1.0);
#elif defined(INTERIOR)
    gl_FragColor = vec4(interior, 1.0);
#endif
}
