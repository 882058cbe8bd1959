#version 130
// Window glass: the sky it reflects, more of it at a grazing angle, over what lies behind
// (blended source alpha, one minus source alpha).
uniform samplerCube sky;
uniform vec3 cameraPosition;
uniform float reflects;
varying vec3 position;
varying vec3 normal;

void main()
{
    vec3 view = normalize(position - cameraPosition);
    vec3 n = normalize(normal);
    float grazing = pow(1.0 - clamp(dot(-view, n), 0.0, 1.0), 4.0);
    gl_FragColor = vec4(textureCube(sky, reflect(view, n)).rgb, reflects + 0.6 * grazing);
}
