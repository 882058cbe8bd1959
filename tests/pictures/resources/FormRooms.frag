#version 130
// A textured polygon of a room: its picture where the vertices put it, in the room's light.
// Layers give what they add and how much of the room behind they leave (the blend is
// one, one minus source alpha): gain and cover are the form's own amounts.
//
// The cube-map rooms and the layers are read at the level the forms read them: from the
// room's size on screen at the glass, where the view ray through the pixel crosses the
// facade (worldToRoom: world to rooms across, storeys up, room depths in from the glass).
varying vec3 picture;
varying vec3 light;
varying vec3 position;
varying vec3 eye;
#ifdef CUBE_ROOMS
uniform samplerCube map;
#else
uniform sampler2D map;
#endif
#ifdef LAYER
uniform float gain;
uniform float cover;
#endif
uniform mat4 worldToRoom;
uniform vec2 texelsPerRoom;

float roomLevel()
{
    vec3 from = (worldToRoom * vec4(eye, 1.0)).xyz;
    vec3 here = (worldToRoom * vec4(position, 1.0)).xyz;
    vec3 glass = from + (here - from) * (-from.z / (here.z - from.z));
    vec2 x = dFdx(glass.xy) * texelsPerRoom, y = dFdy(glass.xy) * texelsPerRoom;
    return log2(max(length(x), length(y)));
}

void main()
{
#if defined(CUBE_ROOMS)
    gl_FragColor = vec4(textureLod(map, picture, roomLevel()).rgb * light, 1.0);
#elif defined(PICTURES)
    gl_FragColor = vec4(texture2D(map, picture.xy / picture.z).rgb * light, 1.0);
#else
    vec4 layer = textureLod(map, picture.xy, roomLevel());
    gl_FragColor = vec4(layer.rgb * light * gain, layer.a * cover);
#endif
}
