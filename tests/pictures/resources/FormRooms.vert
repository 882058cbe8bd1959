#version 130
// The polygon rooms in a room form's pictures: each vertex carries its picture coordinates
// (a cube map direction, a picture's homogeneous coordinates or a layer's) and the room's light.
uniform mat4 worldViewProj;
uniform mat4 world;
uniform vec3 cameraPosition;
varying vec3 picture;
varying vec3 light;
varying vec3 position;
varying vec3 eye;

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    position = (world * gl_Vertex).xyz;
    eye = cameraPosition;
    picture = gl_MultiTexCoord0.xyz;
    light = gl_MultiTexCoord1.xyz;
}
