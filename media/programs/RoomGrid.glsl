// The room grid every room shader shares: the seed of a room cell, and the facade map's
// cells, which follow the rooms at any wall frequencies.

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

// The texture-randomised rooms' atlas: four variants across, wall, floor and ceiling down.
// Each room picks a variant of each surface (0 wall, 1 floor, 2 ceiling) from its cell: the
// tile's place in the atlas, in tiles.
const vec2 variantTileSize = vec2(0.25, 1.0 / 3.0);
vec2 variantTile(vec3 cell, float surface)
{
    return vec2(floor(roomRandom(cell, 10u + uint(surface)) * 4.0), surface);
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

// Every facade map and room picture keeps its mip levels down to 16 texels a room, along a
// picture's short side (Vantorel.material, Extended.material; roomMipLevels in
// rooms/RoomPacking.cpp), where a texel is still either wall or window. The reads go no coarser, so an engine's longer chain, the full one
// included, draws what the program's draws.
const float texelsPerRoomAtCoarsest = 16.0;

// The program's last mip level of a picture with texelsPerRoom texels across a room.
float coarsestLevel(float texelsPerRoom)
{
    return ceil(log2(texelsPerRoom / texelsPerRoomAtCoarsest) - 0.001);
}

// The facade at a surface point, read with its coordinates' steps across the screen shortened
// to a room over texelsPerRoomAtCoarsest texels a pixel at most: the program's last level,
// where a full chain would go on to smaller ones at a grazing angle. (The cells' own steps,
// which run on where the wall turns from one axis to the next, would also take the last level
// off the quads along that turn; here they cost 3 % more frame time.)
vec4 facadeColour(sampler2D facadeMap, vec3 position, vec3 normal, vec3 frequencies)
{
    vec2 uv = facadeCoordinates(position, normal, frequencies);
    vec2 alongX = dFdx(uv);
    vec2 alongY = dFdy(uv);
    float longest = max(dot(alongX, alongX), dot(alongY, alongY)) * texelsPerRoomAtCoarsest * texelsPerRoomAtCoarsest;
    float shorten = inversesqrt(max(longest, 1.0));
    return textureGrad(facadeMap, uv, alongX * shorten, alongY * shorten);
}

// How a point where a ray meets a plane moves from one pixel to the next, so a picture on
// the plane is read at its own level, whatever mip chain it has. The rasteriser would take
// it from the picture's coordinates, which jump where two planes meet (from a wall to the
// ceiling, from one tile of an atlas to the next): the quads along that edge then read the
// smallest levels, a row of dark dashes. Here it is worked out from the surface point's and
// the ray's own steps across the screen, which run on smoothly over the planes: the hit
// start + ray * t moves by step + rayStep * t, then along the ray back onto the plane.
// normal: the plane's, of any length, in the units of start and ray.
vec3 stepOnPlane(vec3 step, vec3 rayStep, vec3 ray, float t, vec3 normal)
{
    vec3 moved = step + rayStep * t;
    return moved - ray * (dot(normal, moved) / dot(normal, ray));
}
