/*
 * Turns a building's vertex arrays into one binary glTF held in a string. buildingGlb checks that
 * the per-vertex arrays agree in length and copies them into packed floats, scaling and turning
 * them as glTF wants. It then hands each array to addAccessor, which appends it to the shared
 * buffer and returns the index the primitive stores. Mesh, node and scene are linked by index, and
 * the writer runs last, on the finished model.
 */
#include "export/BuildingGltf.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <tiny_gltf.h>

namespace {
// Appends values to the one buffer as a view and an accessor of their own; returns the
// accessor's index. Bounds are written for positions, which glTF requires.
template <typename Value>
int addAccessor(tinygltf::Model& model, const std::vector<Value>& values, int components, int type, int componentType,
                int target, bool bounds)
{
    std::vector<unsigned char>& data = model.buffers[0].data;
    // glTF wants data aligned to its component size, 4 bytes for the floats and unsigned ints used
    // here. A buffer of 10 bytes would get two zeros, so that the next view starts at 12.
    while (data.size() % 4)
        data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    // No stride is set, so readers take the elements as tightly packed: sizeof(Value) must be
    // components times the component's size, 12 for a Float3.
    view.byteLength = values.size() * sizeof(Value);
    view.target = target;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(values.data());
    data.insert(data.end(), bytes, bytes + view.byteLength);
    model.bufferViews.push_back(view);

    tinygltf::Accessor accessor;
    accessor.bufferView = int(model.bufferViews.size() - 1);
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = values.size();
    if (bounds) {
        // The values are read as floats whatever Value is, so bounds may only be asked for float
        // data.
        const float* f = reinterpret_cast<const float*>(values.data());
        // Inverted extremes, so that the first vertex replaces both. The upper bound starts at
        // -max because min() of a double is the smallest positive number, not the lowest.
        accessor.minValues.assign(components, std::numeric_limits<double>::max());
        accessor.maxValues.assign(components, -std::numeric_limits<double>::max());
        for (size_t i = 0; i < values.size(); ++i) {
            for (int c = 0; c < components; ++c) {
                accessor.minValues[c] = std::min(accessor.minValues[c], double(f[i * components + c]));
                accessor.maxValues[c] = std::max(accessor.maxValues[c], double(f[i * components + c]));
            }
        }
    }
    model.accessors.push_back(accessor);
    return int(model.accessors.size() - 1);
}

// These three hold nothing but floats (8, 12 and 16 bytes), so a vector of them can go into the
// buffer byte for byte.
struct Float2 {
    float v[2];
};
struct Float3 {
    float v[3];
};
struct Float4 {
    float v[4];
};
}

std::string buildingGlb(const BuildingGeometry& g, const std::vector<Ogre::Vector4>& tangents,
                        const std::vector<Ogre::Vector2>& facadeScales, float metresPerUnit, bool scaleAsColour)
{
    const size_t count = g.positions.size();
    // The loop below reads all of these with one index. The building's own texture coordinates are
    // not checked, as missing ones are replaced there.
    if (g.normals.size() != count || tangents.size() != count || facadeScales.size() != count ||
        g.facadeCoordinates.size() != count)
        throw std::invalid_argument("the building has no facade coordinates or tangents on every vertex");
    std::vector<Float3> positions(count), normals(count);
    std::vector<Float4> tangentValues(count);
    std::vector<Float2> own(count), facade(count), scale(count);
    for (size_t i = 0; i < count; ++i) {
        // Scaled here, before addAccessor takes the bounds, so that the bounds are in metres too.
        const Ogre::Vector3 p = g.positions[i] * metresPerUnit;
        const Ogre::Vector3 n = g.normals[i].normalisedCopy();
        positions[i] = {{p.x, p.y, p.z}};
        normals[i] = {{n.x, n.y, n.z}};
        tangentValues[i] = {{tangents[i].x, tangents[i].y, tangents[i].z, tangents[i].w}};
        // Vertices without texture coordinates of their own take the facade's, which keeps
        // TEXCOORD_0 as long as POSITION; glTF requires equal counts within a primitive.
        const Ogre::Vector2 t = i < g.textureCoordinates.size() ? g.textureCoordinates[i] : g.facadeCoordinates[i];
        // glTF's texture coordinates start at the image's top left: v is stored as 1 - v, as
        // every glTF writer and reader (the import's among them) turns it.
        own[i] = {{t.x, 1 - t.y}};
        facade[i] = {{g.facadeCoordinates[i].x, 1 - g.facadeCoordinates[i].y}};
        // A scale is no place in a picture, so its y is not turned.
        scale[i] = {{facadeScales[i].x, facadeScales[i].y}};
    }

    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Vantorel Demo --export (TinyGLTF)";
    // addAccessor writes into buffers[0], so the buffer must exist before the first call.
    model.buffers.resize(1);
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes["POSITION"] = addAccessor(model, positions, 3, TINYGLTF_TYPE_VEC3,
                                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, true);
    primitive.attributes["NORMAL"] = addAccessor(model, normals, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                 TINYGLTF_TARGET_ARRAY_BUFFER, false);
    primitive.attributes["TANGENT"] = addAccessor(model, tangentValues, 4, TINYGLTF_TYPE_VEC4,
                                                  TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    primitive.attributes["TEXCOORD_0"] = addAccessor(model, own, 2, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                     TINYGLTF_TARGET_ARRAY_BUFFER, false);
    primitive.attributes["TEXCOORD_1"] = addAccessor(model, facade, 2, TINYGLTF_TYPE_VEC2,
                                                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    // Not a picture's coordinates: the facade's units of u and v per metre (FacadeTangents.h).
    primitive.attributes["TEXCOORD_2"] = addAccessor(model, scale, 2, TINYGLTF_TYPE_VEC2,
                                                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    if (scaleAsColour) {
        std::vector<Float4> colours(count);
        for (size_t i = 0; i < count; ++i)
            colours[i] = {{scale[i].v[0], scale[i].v[1], 0, 1}};
        primitive.attributes["COLOR_0"] = addAccessor(model, colours, 4, TINYGLTF_TYPE_VEC4,
                                                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    }
    // sizeof(Value) comes from the index vector itself, so its elements must be 32 bits wide to
    // match UNSIGNED_INT.
    primitive.indices = addAccessor(model, g.indices, 1, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                    TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, false);

    tinygltf::Mesh mesh;
    mesh.name = "building";
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = "building";
    node.mesh = 0;
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    std::ostringstream bytes;
    tinygltf::TinyGLTF writer;
    // The two flags are pretty printing (off) and binary output (on).
    if (!writer.WriteGltfSceneToStream(&model, bytes, false, true))
        throw std::runtime_error("the glTF writer failed");
    // Binary data with zero bytes in it: callers must go by the string's size, not by a
    // terminator.
    return bytes.str();
}
