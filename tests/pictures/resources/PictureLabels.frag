#version 130
// One flat colour per plane orientation, black for the facade: a picture whose edges are
// exactly the edges between surfaces.
uniform float facade;
varying vec3 normal;

void main()
{
    gl_FragColor = facade > 0.5 ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(0.5 + 0.5 * normalize(normal), 1.0);
}
