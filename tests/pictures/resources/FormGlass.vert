#version 130
// The glass of the polygon building's windows: where it is and which way it faces.
uniform mat4 worldViewProj;
uniform mat4 world;
uniform vec3 cameraPosition;
varying vec3 view;
varying vec3 normal;

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    view = (world * gl_Vertex).xyz - cameraPosition;
    normal = mat3(world) * gl_Normal;
}
