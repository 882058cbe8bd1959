#include "export/ShaderInputs.h"

const std::vector<ShaderInputRow>& vertexAttributeRows()
{
    static const std::vector<ShaderInputRow> rows = {
        {"vertexPosition", "vec3", "location 0, glTF POSITION: model space, metres"},
        {"vertexNormal", "vec3", "location 1, glTF NORMAL: model space, unit length"},
        {"vertexTangent", "vec4",
         "location 2, glTF TANGENT: xyz along +u of TEXCOORD_1 in the facade's plane, w the handedness: "
         "cross(n, xyz) * w runs up v, n the normal made square to xyz"},
        {"vertexTextureCoordinates", "vec2", "location 3, glTF TEXCOORD_0: the building's own texture coordinates"},
        {"vertexFacadeCoordinates", "vec2",
         "location 4, glTF TEXCOORD_1: facade coordinates, u along the facade (to the right seen from outside), "
         "v up it (stored as 1 - v, as glTF stores texture coordinates; the shader turns it back); "
         "wallFrequencies.x rooms per unit of u, .y per unit of v"},
        {"vertexFacadeScale", "vec2",
         "location 5, glTF TEXCOORD_2: the facade's scale, units of u per metre along TANGENT and of v per metre "
         "along the bitangent (stored as it is); the view ray is cast in units of u"},
    };
    return rows;
}

const std::vector<ShaderInputRow>& uniformRows()
{
    static const std::vector<ShaderInputRow> rows = {
        {"modelViewProjection", "mat4", "clip space from model space (projection * view * model)"},
        {"model", "mat4", "world space from model space; rotation and uniform scale only"},
        {"cameraPositionModel", "vec4", "the camera in model space, metres (xyz; w unused)"},
        {"cameraPositionWorld", "vec4", "the camera in world space (xyz; w unused)"},
        {"wallFrequencies", "vec3",
         "rooms per unit: object-space forms count along model x, y, z per metre; facade-following forms count "
         "x per unit of TEXCOORD_1 u, y per unit of v, and z rooms deep per unit of u's length (a room is "
         "x / z of its width deep); any value above 0",
         -1},
        {"lightThreshold", "float", "the share of rooms lit, 0 to 1"},
        {"alphaPlaneDistance", "float",
         "how far behind the glass the cut-out layer stands: object-space forms in metres, facade-following forms "
         "in units of u's length; times wallFrequencies.z it is the share of a room's depth, a layer deeper than "
         "the room is not seen",
         1},
        {"displacementStrengths", "vec3", "how far the walls are pushed, per axis, 0 to 2"},
        {"roomCount", "float", "how many rooms the room map holds, n x n of them with n = ceil(sqrt(roomCount)), 1 to 16"},
    };
    return rows;
}

// The first match wins. Type and form matter for roomMap alone; the other samplers are told by
// name.
std::string samplerMeaning(const std::string& sampler, const std::string& type, const std::string& form)
{
    if (sampler == "facadeMap")
        return "the facade: rgb the wall, a 1 on wall and 0 on glass; repeats once per room";
    if (sampler == "reflectionMap")
        return "the sky reflected in the glass, a cube map";
    if (sampler == "layerMap")
        return "3 x 2 tiles: four cut-outs in the first two columns, the curtain and the blind in the third; "
               "alpha is coverage";
    if (sampler == "cutoutMap")
        return "cut-outs standing alphaPlaneDistance behind the glass; alpha is coverage";
    if (sampler == "roomMap" && type == "samplerCube")
        return "roomCount rooms on every face, n x n (rooms/room<k>_*.png hold each room on its own)";
    // The form is searched for a part of its name, so longer names containing it match too. A
    // samplerCube has already been answered above, whatever its form.
    if (sampler == "roomMap" && form.find("ProjectedRoomImages") != std::string::npos)
        return "roomCount head-on pictures of rooms, n x n (rooms/room_image<k>.png hold each on its own)";
    // Has to stay below the two narrower roomMap cases, or it would answer for them.
    if (sampler == "roomMap")
        return "wall, floor and ceiling of a room side by side, three tiles";
    // An unlisted name is no error and gets this general wording.
    return "a room surface";
}

const std::vector<RenamedUniform>& renamedUniforms()
{
    // The last pair is the same on both sides. "world" also begins "worldViewProj", so a plain
    // text replacement must match whole names or take the longer one first, as the rows are
    // ordered.
    static const std::vector<RenamedUniform> rows = {
        {"worldViewProj", "modelViewProjection"},
        {"world", "model"},
        {"cameraPositionObject", "cameraPositionModel"},
        {"cameraPositionWorld", "cameraPositionWorld"},
    };
    return rows;
}
