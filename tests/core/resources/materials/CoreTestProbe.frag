#version 120
// A room-grid probe: cells from the wall frequencies, lit or dark rooms from the light
// threshold, a darker band before the alpha plane, walls shifted by the displacement.
// Each parameter is a uniform only when its define is set, and then really read.

varying vec3 objectPosition;

#ifdef WALL_FREQUENCIES
uniform vec3 wallFrequencies;
#endif
#ifdef LIGHT_THRESHOLD
uniform float lightThreshold;
#endif
#ifdef ALPHA_PLANE_DISTANCE
uniform float alphaPlaneDistance;
#endif
#ifdef DISPLACEMENT_STRENGTHS
uniform vec3 displacementStrengths;
#endif

void main()
{
    vec3 frequencies = vec3(2.99, 7.99, 2.99);
#ifdef WALL_FREQUENCIES
    frequencies = wallFrequencies;
#endif
    vec3 shift = vec3(0.0);
#ifdef DISPLACEMENT_STRENGTHS
    shift = 0.05 * displacementStrengths;
#endif
    vec3 gridPosition = objectPosition * frequencies + shift;
    vec3 cell = fract(gridPosition);
    float wall = step(0.92, max(max(cell.x, cell.y), cell.z));

    float threshold = 0.6;
#ifdef LIGHT_THRESHOLD
    threshold = lightThreshold;
#endif
    float roomHash = fract(sin(dot(floor(gridPosition), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    float lit = step(threshold, roomHash);

    float plane = 1.0;
#ifdef ALPHA_PLANE_DISTANCE
    plane = 0.6 + 0.4 * step(alphaPlaneDistance, cell.z);
#endif

    vec3 room = mix(vec3(0.15, 0.15, 0.2), vec3(0.95, 0.85, 0.55), lit) * plane;
    gl_FragColor = vec4(mix(room, vec3(0.5), wall), 1.0);
}
