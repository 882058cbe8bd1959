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
}
