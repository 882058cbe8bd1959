#version 130
// Samplers all sit on unit 0 until OGRE sets them; binding the cube map apart keeps the
// linker's check (different sampler types on one unit) quiet.
#extension GL_ARB_shading_language_420pack : require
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
//   FULL_TEXTURES            wallMap, floorMap, ceilingMap
//   VARIATION_TEXTURES       as FULL_TEXTURES, each map a 2 x 2 atlas; a room picks a quarter
//   LIGHT_VARIATION          some rooms lit, some dark (declares lightThreshold)
//   ALPHA_PLANE              a cut-out layer inside each room (declares alphaPlaneDistance)
//   DISPLACED_WALLS          walls moved per room (declares displacementStrengths)
//   FACADE                   facadeMap with reflectionMap on the glass; rooms show through its windows
//   REFLECTION_ONLY          reflectionMap alone
//   FACADE_DEPTH             the cheap first pass of the early depth material: opaque facade only

#define DEFAULT_FREQUENCIES vec3(2.99, 7.99, 2.99)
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
#if defined(FACADE) || defined(FACADE_DEPTH)
uniform sampler2D facadeMap;
#endif
#ifdef FACADE
layout(binding = 1) uniform samplerCube reflectionMap;
#endif
#ifdef REFLECTION_ONLY
uniform samplerCube reflectionMap;
#endif
#ifdef UNIFORM_TEXTURE
uniform sampler2D uniformMap;
#endif
#if defined(CEILING_TEXTURE) || defined(FULL_TEXTURES) || defined(VARIATION_TEXTURES)
uniform sampler2D ceilingMap;
#endif
#if defined(FULL_TEXTURES) || defined(VARIATION_TEXTURES)
uniform sampler2D wallMap;
uniform sampler2D floorMap;
#endif

varying vec3 objectPosition;
varying vec3 objectNormal;
varying vec3 objectViewDirection;
varying vec3 worldNormal;
varying vec3 worldViewDirection;

const vec3 sunDirection = vec3(0.45, 0.35, -0.82);

// A well mixed number in [0, 1) for a room cell and a purpose (salt).
float roomRandom(vec3 cell, uint salt)
{
    uvec3 c = uvec3(ivec3(cell));
    uint h = c.x * 0x8da6b343u ^ c.y * 0xd8163841u ^ c.z * 0xcb1ab31fu ^ salt * 0x9e3779b9u;
    h = (h ^ (h >> 16)) * 0x7feb352du;
    h = (h ^ (h >> 15)) * 0x846ca68bu;
    h ^= h >> 16;
    return float(h >> 8) * (1.0 / 16777216.0);
}

// Facade cell coordinates from the position, so windows follow the rooms at any frequency.
// Left unwrapped (the map repeats) so mip selection sees no jump at cell borders.
vec2 facadeCoordinates(vec3 position, vec3 normal, vec3 frequencies)
{
    vec3 cells = position * frequencies;
    vec3 n = abs(normal);
    if (n.y > max(n.x, n.z))
        return cells.xz;
    return vec2(n.x > n.z ? cells.z : cells.x, -cells.y);
}

float facadeLight(vec3 normal)
{
    return 0.62 + 0.38 * max(dot(normalize(normal), normalize(sunDirection)), 0.0);
}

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
    float distance; // along the normalised object-space ray
    vec3 low;       // room corners in room units
    vec3 high;
};

RoomHit castIntoRooms(vec3 position, vec3 direction, vec3 frequencies)
{
    vec3 start = position * frequencies;
    vec3 ray = direction * frequencies;
    ray = mix(vec3(-1.0), vec3(1.0), step(0.0, ray)) * max(abs(ray), vec3(1.0e-6));
    // A hair inside, so a surface lying on a room plane picks the room behind it.
    vec3 inside = start + ray * 1.0e-4;

    RoomHit hit;
    hit.cell = floor(inside);
    hit.low = hit.cell;
    hit.high = hit.cell + 1.0;
#ifdef DISPLACED_WALLS
    vec3 s = displacementStrengths;
    hit.cell.y = displacedCell(inside.y, 0.0, s.y, 1u);
    hit.cell.x = displacedCell(inside.x, hit.cell.y, s.x, 2u);
    hit.cell.z = displacedCell(inside.z, hit.cell.y, s.z, 3u);
    hit.low = hit.cell + vec3(wallOffset(hit.cell.x, hit.cell.y, s.x, 2u), wallOffset(hit.cell.y, 0.0, s.y, 1u),
                              wallOffset(hit.cell.z, hit.cell.y, s.z, 3u));
    hit.high = hit.cell + 1.0 + vec3(wallOffset(hit.cell.x + 1.0, hit.cell.y, s.x, 2u),
                                     wallOffset(hit.cell.y + 1.0, 0.0, s.y, 1u),
                                     wallOffset(hit.cell.z + 1.0, hit.cell.y, s.z, 3u));
#endif

    vec3 planes = mix(hit.low, hit.high, step(0.0, ray));
    vec3 t = (planes - start) / ray;
#if defined(CEILINGS_ONLY) || defined(CEILINGS_AND_FLOORS)
    t.xz = vec2(NO_HIT);
#endif
#ifdef CEILINGS_ONLY
    if (ray.y < 0.0)
        t.y = NO_HIT;
#endif
    hit.distance = min(min(t.x, t.y), t.z);
    vec3 local = (start + ray * hit.distance - hit.low) / (hit.high - hit.low);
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

// Picks one quarter of a 2 x 2 atlas for this room and this kind of surface.
vec2 variantCoordinates(vec2 uv, vec3 cell, uint salt)
{
    float variant = floor(roomRandom(cell, salt) * 4.0);
    return (clamp(uv, 0.002, 0.998) + vec2(mod(variant, 2.0), floor(variant * 0.5))) * 0.5;
}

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
    return texture2D(uniformMap, hit.uv).rgb;
#elif defined(CEILING_TEXTURE)
    if (hit.kind == 3.0)
        return texture2D(ceilingMap, hit.uv).rgb;
    return flatColour(hit.kind);
#else
    vec2 uv = hit.uv;
#ifdef VARIATION_TEXTURES
    uv = variantCoordinates(uv, hit.cell, 10u + uint(hit.kind));
#endif
    if (hit.kind == 3.0)
        return texture2D(ceilingMap, uv).rgb;
    if (hit.kind == 2.0)
        return texture2D(floorMap, uv).rgb;
    return texture2D(wallMap, uv).rgb;
#endif
}

// How much light reaches a surface: each kind faces the room light differently, and
// the back of a room is dimmer than the part near the window.
float surfaceLight(RoomHit hit, vec3 direction, vec3 normal, vec3 frequencies)
{
    float kindLight = hit.kind == 3.0 ? 1.0 : (hit.kind == 2.0 ? 0.85 : (hit.kind == 0.0 ? 0.9 : 0.78));
    float depth = hit.distance * max(dot(direction * frequencies, -normalize(normal)), 0.0);
    return kindLight * (1.0 - 0.35 * clamp(depth, 0.0, 1.0));
}

vec3 roomLight(vec3 cell)
{
#ifdef LIGHT_VARIATION
    if (roomRandom(cell, 20u) >= lightThreshold)
        return vec3(0.16, 0.17, 0.24);
    return vec3(1.05, 0.98, 0.86);
#else
    return vec3(1.0);
#endif
}

vec3 interiorColour(vec3 position, vec3 direction, vec3 normal, vec3 frequencies)
{
    RoomHit hit = castIntoRooms(position, direction, frequencies);
    if (hit.kind < 0.0)
        return vec3(0.04, 0.04, 0.05);
    vec3 light = roomLight(hit.cell);
    vec3 colour = surfaceColour(hit) * surfaceLight(hit, direction, normal, frequencies) * light;
#ifdef ALPHA_PLANE
    // The layer stands parallel to the window, alphaPlaneDistance inside; it is seen only
    // when the ray reaches it before leaving the room.
    vec3 n = normalize(normal);
    float facing = dot(direction, -n);
    float along = alphaPlaneDistance / max(facing, 1.0e-3);
    if (abs(n.y) < 0.5 && along < hit.distance && roomRandom(hit.cell, 30u) < 0.8) {
        vec3 local = (position * frequencies + direction * frequencies * along - hit.low) / (hit.high - hit.low);
        vec2 uv = vec2(abs(n.x) > abs(n.z) ? local.z : local.x, 1.0 - local.y);
        vec4 cutout = texture2D(cutoutMap, variantCoordinates(uv, hit.cell, 31u));
        colour = colour * (1.0 - cutout.a) + cutout.rgb * light * 0.95;
    }
#endif
    return colour;
}
#endif

void main()
{
#ifdef INTERIOR
    vec3 frequencies = wallFrequencies;
#else
    vec3 frequencies = DEFAULT_FREQUENCIES;
#endif
    vec3 direction = normalize(objectViewDirection);

#ifdef FACADE_DEPTH
    // Only what is surely wall: the last pass shades everything else, so both agree.
    vec4 facade = texture2D(facadeMap, facadeCoordinates(objectPosition, objectNormal, frequencies));
    if (facade.a < 1.0)
        discard;
    gl_FragColor = vec4(facade.rgb * facadeLight(worldNormal), 1.0);
    return;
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
    vec3 interior = interiorColour(objectPosition, direction, objectNormal, frequencies);
#endif

#ifdef FACADE
    vec4 facade = texture2D(facadeMap, facadeCoordinates(objectPosition, objectNormal, frequencies));
#ifdef INTERIOR
    vec3 glass = mix(interior, sky, 0.12 + 0.6 * grazing);
#else
    vec3 glass = mix(vec3(0.07, 0.09, 0.11), sky, 0.45 + 0.5 * grazing);
#endif
    gl_FragColor = vec4(mix(glass, facade.rgb * facadeLight(worldNormal), facade.a), 1.0);
#elif defined(INTERIOR)
    gl_FragColor = vec4(interior, 1.0);
#endif
}
