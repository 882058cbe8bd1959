#version 130
// Shared by every Vantorel material: hands the fragment program the object-space ray
// (for the rooms) and the world-space view and normal (for the reflection).

uniform mat4 worldViewProj;
uniform mat4 world;
uniform vec4 cameraPositionObject;
uniform vec4 cameraPositionWorld;

varying vec3 objectPosition;
varying vec3 objectNormal;
varying vec3 objectViewDirection;
varying vec3 worldNormal;
varying vec3 worldViewDirection;
varying float facadeLight;

#ifdef FACADE_FRAME
// Rooms that follow the facade read the facade's own frame from the mesh:
//   texture coordinates 1: u along the facade (growing to the right seen from outside) and
//     v up it, in units where wallFrequencies.x rooms fit in one u and .y in one v;
//   tangent: unit length, object space, along +u in the facade's plane; w is how many units of v the same length
//     spans along the bitangent cross(normal, tangent) as along the tangent in u (a mesh
//     whose u and v share one scale gives three floats, read with w = 1; negative where v
//     runs the other way). The rooms go in along -normal, wallFrequencies.z per unit of u's
//     length.
// A mesh without them leaves the tangent at zero: its rooms stay on the object-space grid.
attribute vec4 tangent;
// The surface point, view ray and normal in facade units: x along u, y along v, z out of
// the wall, so the fragment program's room grid runs along the facade.
varying vec3 facadePosition;
varying vec3 facadeViewDirection;
varying vec3 facadeNormal;
#endif

const vec3 sunDirection = vec3(0.45, 0.35, -0.82);

// Both passes of the early depth material must land on exactly the same depth.
invariant gl_Position;

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    objectPosition = gl_Vertex.xyz;
    objectNormal = gl_Normal;
    objectViewDirection = gl_Vertex.xyz - cameraPositionObject.xyz;
    worldNormal = mat3(world) * gl_Normal;
    worldViewDirection = (world * gl_Vertex).xyz - cameraPositionWorld.xyz;
    // Sunlight on the facade: per vertex, as facades are flat.
    facadeLight = 0.62 + 0.38 * max(dot(normalize(worldNormal), normalize(sunDirection)), 0.0);
#ifdef FACADE_FRAME
    if (dot(tangent.xyz, tangent.xyz) > 0.25) {
        // The frame's normal is the shading normal made square to the tangent: where the
        // normals are smoothed round a faceted wall, the tangent still lies in its flat
        // facade, and so do the rooms.
        vec3 shading = normalize(gl_Normal);
        vec3 normal = normalize(shading - tangent.xyz * dot(shading, tangent.xyz));
        vec3 bitangent = cross(normal, tangent.xyz) * tangent.w;
        facadePosition = vec3(gl_MultiTexCoord1.xy, 0.0);
        // In units of u along all three axes: the ray's direction is all the rooms need.
        facadeViewDirection = vec3(dot(objectViewDirection, tangent.xyz), dot(objectViewDirection, bitangent),
                                   dot(objectViewDirection, normal));
        facadeNormal = vec3(0.0, 0.0, 1.0);
    } else {
        facadePosition = objectPosition;
        facadeViewDirection = objectViewDirection;
        facadeNormal = objectNormal;
    }
#endif
}
