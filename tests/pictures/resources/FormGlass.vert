#version 130
// The glass of the polygon building's windows: where it is and which way it faces.
uniform mat4 worldViewProj;
uniform mat4 world;
varying vec3 position;
varying vec3 normal;

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    position = (world * gl_Vertex).xyz;
    normal = mat3(world) * gl_Normal;
}
