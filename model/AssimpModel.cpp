#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <algorithm>
#include <cstring>
#include <cctype>
#include <limits>
#include <map>
#include <string_view>

#include "model/CheckedFile.h"
#include "model/ImportParts.h"
#include "model/ModelFormats.h"

namespace {
// Normals a file lacks are made by our own code: the reader's smoothing takes 45 s on
// two million triangles.
const unsigned int steps =
    aiProcess_Triangulate | aiProcess_PreTransformVertices | aiProcess_SortByPType | aiProcess_ValidateDataStructure;

// glTF is in metres by definition; Collada's unit is applied by the reader itself; FBX
// says its unit in centimetres.
float metresPerUnit(const aiScene& scene, ModelFormat format)
{
    if (format == ModelFormat::gltf || format == ModelFormat::binaryGltf || format == ModelFormat::collada)
        return 1.0f;
    if (format == ModelFormat::fbx && scene.mMetaData) {
        double centimetres = 0;
        float single = 0;
        if (scene.mMetaData->Get("UnitScaleFactor", centimetres) && centimetres > 0)
            return float(centimetres / 100);
        if (scene.mMetaData->Get("UnitScaleFactor", single) && single > 0)
            return single / 100;
    }
    return 0;
}

std::uint32_t little32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// The reader makes room for a binary glTF's chunks at the sizes its header declares before
// it reads them: a header that promises more than the file holds is refused first.
void checkBinaryGltfHeader(const unsigned char* head, size_t headSize, size_t fileSize)
{
    if (headSize < 20 || std::memcmp(head, "glTF", 4) != 0)
        return;
    // The library's glTF 1.0 reader ends the process on some files with its assertions.
    if (little32(head + 4) != 2)
        throw BuildingImportError("it is binary glTF of version " + std::to_string(little32(head + 4)) +
                                  "; only glTF 2.0 is read");
    const std::uint64_t length = little32(head + 8);
    const std::uint64_t firstChunk = little32(head + 12);
    if (length > fileSize || firstChunk + 20 > fileSize)
        throw BuildingImportError("it cannot be read: its binary glTF header declares " +
                                  std::to_string(std::max(length, firstChunk + 20)) + " bytes, the file holds " +
                                  std::to_string(fileSize) + " (cut short?)");
}

// glTF 2.0 says so in its asset; a file that does not would go to the library's glTF 1.0
// reader, which ends the process on some files with its assertions.
void checkGltfVersion(std::string_view file)
{
    const size_t asset = file.find("\"asset\"");
    const size_t key = asset == std::string_view::npos ? asset : file.find("\"version\"", asset);
    size_t at = key == std::string_view::npos ? key : file.find_first_not_of(" \t\r\n", key + 9);
    if (at != std::string_view::npos && file[at] == ':')
        at = file.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || file[at] != '"')
        throw BuildingImportError("it declares no glTF version (glTF 1.0?); only glTF 2.0 is read");
    const size_t end = file.find('"', at + 1);
    const std::string_view version = file.substr(at + 1, end == std::string_view::npos ? 0 : end - at - 1);
    if (version.substr(0, 2) != "2.")
        throw BuildingImportError("it is glTF " + std::string(version.substr(0, 16)) + "; only glTF 2.0 is read");
}

// The value of attribute `name` in the tag that starts at `tag` ('<' up to '>'); a view
// with no data when it has none.
std::string_view attribute(std::string_view file, size_t tag, std::string_view name)
{
    const size_t close = file.find('>', tag);
    const std::string_view text = file.substr(tag, close == std::string_view::npos ? std::string_view::npos : close - tag);
    for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(text[at - 1])))
            continue;
        size_t i = at + name.size();
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size() || text[i] != '=')
            continue;
        ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            continue;
        const size_t end = text.find(text[i], i + 1);
        if (end == std::string_view::npos)
            return {};
        return text.substr(i + 1, end - i - 1);
    }
    return {};
}

// A number as the reader takes it: whole digits, anything else 0; past `cap` it stops.
std::uint64_t wholeNumber(std::string_view digits, std::uint64_t cap)
{
    std::uint64_t value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
        value = std::min(cap + 1, value * 10 + std::uint64_t(c - '0'));
    }
    return value;
}

// The Collada reader makes an array of the count its element declares (none when it
// declares none), then reads an accessor's values through a pointer to the array's first
// value without checking either: an accessor over an empty array dereferences null (the
// fuzz target found it), one over a short array reads past its end. Every accessor that
// reads values must fit the array it names (the last of that id, as the reader keeps).
void checkColladaAccessors(std::string_view file)
{
    const std::uint64_t cap = file.size();
    std::map<std::string_view, std::uint64_t> arrayCount;
    for (const char* kind : {"<float_array", "<int_array", "<bool_array", "<Name_array", "<IDREF_array", "<SIDREF_array"}) {
        for (size_t at = file.find(kind); at != std::string_view::npos; at = file.find(kind, at + 1))
            arrayCount[attribute(file, at, "id")] = wholeNumber(attribute(file, at, "count"), cap);
    }
    for (size_t at = file.find("<accessor"); at != std::string_view::npos; at = file.find("<accessor", at + 1)) {
        const std::uint64_t count = wholeNumber(attribute(file, at, "count"), cap);
        if (count == 0)
            continue;
        const std::string_view strideText = attribute(file, at, "stride");
        const std::uint64_t stride = strideText.data() ? wholeNumber(strideText, cap) : 1;
        const std::uint64_t offset = wholeNumber(attribute(file, at, "offset"), cap);
        std::string_view source = attribute(file, at, "source");
        if (!source.empty() && source[0] == '#')
            source.remove_prefix(1);
        const auto array = arrayCount.find(source);
        const std::uint64_t holds = array == arrayCount.end() ? 0 : array->second;
        const unsigned __int128 needs =
            offset + (unsigned __int128)(count - 1) * stride + std::max<std::uint64_t>(stride, 1);
        if (needs > holds)
            throw BuildingImportError("it cannot be read: an accessor reads " + std::to_string(count) + " of stride " +
                                      std::to_string(stride) + " from '" + std::string(source) +
                                      "', an array that declares " + std::to_string(holds) + " values");
    }
}

// Collada's readers make room for an array at the count its element declares; each value
// takes at least two characters of the file, so a count past the file's size is refused.
void checkColladaCounts(const char* text, size_t size)
{
    const std::string_view file(text, size);
    for (size_t at = file.find("count=\""); at != std::string_view::npos; at = file.find("count=\"", at + 7)) {
        std::uint64_t count = 0;
        for (size_t i = at + 7; i < file.size() && std::isdigit(static_cast<unsigned char>(file[i])) && count <= size; ++i)
            count = count * 10 + std::uint64_t(file[i] - '0');
        if (count > size)
            throw BuildingImportError("it cannot be read: it declares an array of " + std::to_string(count) +
                                      " values in a file of " + std::to_string(size) + " bytes");
    }
    // An index list with anything but whole numbers sends the reader filling gigabytes.
    for (const char* tag : {"<p>", "<vcount>", "<v>"}) {
        for (size_t at = file.find(tag); at != std::string_view::npos; at = file.find(tag, at + 1)) {
            for (size_t i = at + std::strlen(tag); i < file.size() && file[i] != '<'; ++i) {
                if (!std::isdigit(static_cast<unsigned char>(file[i])) && !std::isspace(static_cast<unsigned char>(file[i])))
                    throw BuildingImportError(std::string("it cannot be read: its index list ") + tag +
                                              " holds '" + file[i] + "', not a whole number");
            }
        }
    }
    checkColladaAccessors(file);
}

// Whether one of an OBJ's face lines gives a triangle: three or more corners, each naming a
// vertex the file holds, as the reader counts them (from 1 over the whole file, or back from
// the vertices read so far when negative). The reader refuses a file without one in the
// words of whichever of its checks it meets first.
bool objHoldsATriangle(std::string_view file)
{
    const auto statement = [](std::string_view line, char kind) {
        return line.size() > 1 && line[0] == kind && (line[1] == ' ' || line[1] == '\t');
    };
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < file.size();) {
        const size_t end = std::min(file.find('\n', at), file.size());
        std::string_view line = file.substr(at, end - at);
        const size_t first = line.find_first_not_of(" \t");
        lines.push_back(first == std::string_view::npos ? std::string_view() : line.substr(first));
        at = end + 1;
    }
    std::uint64_t vertices = 0;
    for (std::string_view line : lines)
        vertices += statement(line, 'v');
    std::uint64_t readSoFar = 0;
    for (std::string_view line : lines) {
        readSoFar += statement(line, 'v');
        if (!statement(line, 'f'))
            continue;
        int corners = 0;
        bool everyCornerHeld = true;
        for (size_t at = line.find_first_not_of(" \t\r", 1); at != std::string_view::npos;
             at = line.find_first_not_of(" \t\r", at)) {
            const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
            std::string_view corner = line.substr(at, std::min(line.find('/', at), end) - at);
            at = end;
            const bool back = !corner.empty() && corner[0] == '-';
            if (back)
                corner.remove_prefix(1);
            const std::uint64_t index = wholeNumber(corner, vertices);
            everyCornerHeld = everyCornerHeld && index > 0 && index <= (back ? readSoFar : vertices);
            ++corners;
        }
        if (corners >= 3 && everyCornerHeld)
            return true;
    }
    return false;
}

// A mesh's base colour (glTF's base colour factor, else the diffuse colour) and texture.
SurfacePart surfaceOf(const aiScene& scene, const aiMesh& mesh, size_t firstIndex)
{
    SurfacePart surface;
    surface.firstIndex = firstIndex;
    if (mesh.mMaterialIndex >= scene.mNumMaterials)
        return surface;
    const aiMaterial& material = *scene.mMaterials[mesh.mMaterialIndex];
    aiColor4D colour;
    if (material.Get(AI_MATKEY_BASE_COLOR, colour) == aiReturn_SUCCESS ||
        material.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == aiReturn_SUCCESS)
        surface.baseColour = Ogre::Vector3(colour.r, colour.g, colour.b);
    aiString path;
    if (material.GetTexture(aiTextureType_BASE_COLOR, 0, &path) == aiReturn_SUCCESS ||
        material.GetTexture(aiTextureType_DIFFUSE, 0, &path) == aiReturn_SUCCESS)
        surface.texture = path.C_Str();
    return surface;
}

// Each light at its node's place: the vertices are moved into the scene's space, the lights not.
std::vector<FileLight> lightsOf(const aiScene& scene)
{
    std::vector<FileLight> lights;
    for (unsigned int l = 0; l < scene.mNumLights; ++l) {
        const aiLight& light = *scene.mLights[l];
        aiMatrix4x4 place;
        for (const aiNode* node = scene.mRootNode ? scene.mRootNode->FindNode(light.mName) : nullptr; node;
             node = node->mParent)
            place = node->mTransformation * place;
        const aiVector3D position = place * light.mPosition;
        const aiColor3D& c = light.mColorDiffuse;
        lights.push_back({Ogre::Vector3(position.x, position.y, position.z), Ogre::Vector3(c.r, c.g, c.b)});
    }
    return lights;
}

RawModel collect(const aiScene* scene, const Assimp::Importer& importer, ModelFormat format)
{
    if (!scene)
        throw BuildingImportError(std::string("it cannot be read: ") + importer.GetErrorString());
    RawModel raw;
    BuildingGeometry& g = raw.geometry;
    bool everyMeshHasSecondSet = true;
    bool everyMeshHasFirstSet = true;
    bool anyTriangles = false;
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || mesh->mNumFaces == 0)
            continue;
        anyTriangles = true;
        everyMeshHasSecondSet = everyMeshHasSecondSet && mesh->HasTextureCoords(1);
        everyMeshHasFirstSet = everyMeshHasFirstSet && mesh->HasTextureCoords(0);
    }
    if (!anyTriangles)
        throw BuildingImportError("it holds no triangles");
    raw.hasFacadeCoordinates = everyMeshHasSecondSet;
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || mesh->mNumFaces == 0)
            continue;
        const size_t base = g.positions.size();
        raw.surfaces.push_back(surfaceOf(*scene, *mesh, g.indices.size()));
        if (base + mesh->mNumVertices > std::numeric_limits<std::uint32_t>::max())
            throw BuildingImportError("it holds more vertices than 32-bit indices reach");
        for (unsigned int v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D& p = mesh->mVertices[v];
            g.positions.emplace_back(p.x, p.y, p.z);
            raw.missingNormals = raw.missingNormals || !mesh->mNormals;
            const aiVector3D n = mesh->mNormals ? mesh->mNormals[v] : aiVector3D(0, 1, 0);
            g.normals.emplace_back(n.x, n.y, n.z);
            const aiVector3D uv = mesh->HasTextureCoords(0) ? mesh->mTextureCoords[0][v] : aiVector3D();
            g.textureCoordinates.emplace_back(uv.x, uv.y);
            if (raw.hasFacadeCoordinates)
                g.facadeCoordinates.emplace_back(mesh->mTextureCoords[1][v].x, mesh->mTextureCoords[1][v].y);
        }
        for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            for (int c = 0; c < 3; ++c) {
                if (face.mIndices[c] >= mesh->mNumVertices)
                    throw BuildingImportError("a triangle names vertex " + std::to_string(face.mIndices[c]) + " of " +
                                              std::to_string(mesh->mNumVertices));
                g.indices.push_back(std::uint32_t(base + face.mIndices[c]));
            }
        }
    }
    for (SurfacePart& surface : raw.surfaces)
        surface.indexCount = (&surface == &raw.surfaces.back() ? g.indices.size() : (&surface + 1)->firstIndex) -
                             surface.firstIndex;
    raw.lights = lightsOf(*scene);
    dropPartialTextureCoordinates(g, everyMeshHasFirstSet);
    raw.metresPerUnit = metresPerUnit(*scene, format);
    return raw;
}
}

RawModel readAssimpFile(const CheckedFile& file, ModelFormat format)
{
    // The checks that stand before the library's reader of each format.
    if (format == ModelFormat::binaryGltf) {
        const std::vector<char> head = readCheckedFile(file, 20);
        checkBinaryGltfHeader(reinterpret_cast<const unsigned char*>(head.data()), head.size(), size_t(file.size));
    } else if (format == ModelFormat::gltf) {
        const std::vector<char> text = readCheckedFile(file);
        checkGltfVersion(std::string_view(text.data(), text.size()));
    } else if (format == ModelFormat::collada) {
        const std::vector<char> text = readCheckedFile(file);
        checkColladaCounts(text.data(), text.size());
    }
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(file.path, steps);
    // An OBJ of vertices alone, or whose faces all name vertices it lacks, holds no
    // triangles, whichever check of its own the reader refused it by.
    if (!scene && format == ModelFormat::obj) {
        const std::vector<char> text = readCheckedFile(file);
        if (!objHoldsATriangle(std::string_view(text.data(), text.size())))
            throw BuildingImportError("it holds no triangles");
    }
    return collect(scene, importer, format);
}
