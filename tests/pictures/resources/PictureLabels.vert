#version 130
// Hands the fragment program the object-space normal: enough to tell every room plane's
// orientation apart.
uniform mat4 worldViewProj;
varying vec3 normal;

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    normal = gl_Normal;
}
