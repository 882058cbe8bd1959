#version 120
// Hands the probe the object-space position the room grid is laid on.

uniform mat4 worldViewProj;

varying vec3 objectPosition;

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    objectPosition = gl_Vertex.xyz;
}
