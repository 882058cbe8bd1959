#version 130
// Window glass: the sky it reflects, more of it at a grazing angle, over what lies behind
// (blended source alpha, one minus source alpha).
uniform samplerCube sky;
uniform float reflects;
varying vec3 view;
varying vec3 normal;

void main()
{
    vec3 v = normalize(view);
    vec3 n = normalize(normal);
    float grazing = pow(1.0 - clamp(dot(-v, n), 0.0, 1.0), 4.0);
    gl_FragColor = vec4(textureCube(sky, reflect(v, n)).rgb, reflects + 0.6 * grazing);
}
