/*
 * Builds test buildings as OBJ text, writes an already imported geometry out through Assimp, and
 * moves whole files to and from disk. The two OBJ builders return a string and touch no file; a
 * caller passes it to writeFile and then imports the path. exportGeometry goes the other way,
 * copying flat vertex and index arrays into a one-mesh scene. Nothing is shared between calls, so
 * they can come in any order.
 */
#include "BuildingFiles.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace buildingFiles {

std::string lBuildingObj(float unitsPerMetre)
{
    struct Box {
        float x0, y0, z0, x1, y1, z1;
    };
    // The boxes meet at x = 12 but share no corners, and the quads between them stay in. That
    // makes 12 quads, or 24 triangles once split.
    const Box boxes[] = {{0, 0, 0, 12, 6, 9}, {12, 0, 0, 18, 12, 6}};
    // Faces by corner (x * 4 + y * 2 + z), counter-clockwise seen from outside.
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::ostringstream obj;
    // OBJ counts vertices from 1 through the whole file, so the second box's corners start at 9.
    int first = 1;
    for (const Box& b : boxes) {
        for (int c = 0; c < 8; ++c)
            obj << "v " << (c & 4 ? b.x1 : b.x0) * unitsPerMetre << " " << (c & 2 ? b.y1 : b.y0) * unitsPerMetre << " "
                << (c & 1 ? b.z1 : b.z0) * unitsPerMetre << "\n";
        for (const auto& q : quads)
            obj << "f " << first + q[0] << " " << first + q[1] << " " << first + q[2] << " " << first + q[3] << "\n";
        first += 8;
    }
    return obj.str();
}

// Writes rows + 1 rings of vertices from the ground up, then the wall quads, then one polygon for
// the roof; there is no floor. rows must be at least 1, since heights are divided by it.
std::string roundTowerObj(int segments, int rows, Normals normals)
{
    const float radius = 8, height = 30;
    std::ostringstream obj;
    for (int r = 0; r <= rows; ++r) {
        for (int i = 0; i < segments; ++i) {
            const float a = 6.2831853f * float(i) / float(segments);
            // Negative z makes the ring run counter-clockwise seen from above, so walls face
            // outward and the roof up.
            obj << "v " << radius * std::cos(a) << " " << height * float(r) / float(rows) << " " << -radius * std::sin(a) << "\n";
        }
    }
    // Normals: the corners' (smooth), or the segments' middles' (per face); then the roof's.
    for (int i = 0; i < segments && normals != Normals::none; ++i) {
        // Half a step turns a normal from a corner to the middle of its segment: with 24 segments,
        // 7.5 degrees.
        const float a = 6.2831853f * (float(i) + (normals == Normals::perFace ? 0.5f : 0.0f)) / float(segments);
        obj << "vn " << std::cos(a) << " 0 " << -std::sin(a) << "\n";
    }
    if (normals != Normals::none)
        obj << "vn 0 1 0\n";
    auto corner = [&](int vertex, int normal) {
        return " " + std::to_string(vertex) + (normals == Normals::none ? "" : "//" + std::to_string(normal));
    };
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < segments; ++i) {
            // The last segment wraps to the ring's first corner. With 12 segments, row 1 ends in
            // the face 24 13 25 36.
            const int j = (i + 1) % segments;
            const int low = r * segments + 1, high = low + segments;
            const int ni = i + 1, nj = normals == Normals::perFace ? i + 1 : j + 1;
            obj << "f" << corner(low + i, ni) << corner(low + j, nj) << corner(high + j, nj) << corner(high + i, ni)
                << "\n";
        }
    }
    obj << "f";
    for (int i = 0; i < segments; ++i)
        obj << corner(rows * segments + i + 1, segments + 1);
    obj << "\n";
    return obj.str();
}

void exportGeometry(const BuildingGeometry& g, const std::filesystem::path& path, const std::string& format)
{
    // The scene's destructor frees what hangs from it, hence the separate new for each part.
    aiScene scene;
    scene.mRootNode = new aiNode();
    scene.mRootNode->mNumMeshes = 1;
    scene.mRootNode->mMeshes = new unsigned int[1]{0};
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1]{new aiMaterial()};
    scene.mNumMeshes = 1;
    scene.mMeshes = new aiMesh*[1]{new aiMesh()};
    aiMesh& mesh = *scene.mMeshes[0];
    mesh.mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh.mNumVertices = unsigned(g.positions.size());
    mesh.mVertices = new aiVector3D[mesh.mNumVertices];
    mesh.mNormals = new aiVector3D[mesh.mNumVertices];
    // Set 1 is written only when there is one facade coordinate per position.
    const bool facade = g.facadeCoordinates.size() == g.positions.size();
    mesh.mTextureCoords[0] = new aiVector3D[mesh.mNumVertices];
    mesh.mNumUVComponents[0] = 2;
    if (facade) {
        mesh.mTextureCoords[1] = new aiVector3D[mesh.mNumVertices];
        mesh.mNumUVComponents[1] = 2;
    }
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        mesh.mVertices[v] = aiVector3D(g.positions[v].x, g.positions[v].y, g.positions[v].z);
        // Read without a size check: normals must match positions in number, while missing texture
        // coordinates become zero.
        mesh.mNormals[v] = aiVector3D(g.normals[v].x, g.normals[v].y, g.normals[v].z);
        const Ogre::Vector2 uv = v < g.textureCoordinates.size() ? g.textureCoordinates[v] : Ogre::Vector2::ZERO;
        mesh.mTextureCoords[0][v] = aiVector3D(uv.x, uv.y, 0);
        if (facade)
            mesh.mTextureCoords[1][v] = aiVector3D(g.facadeCoordinates[v].x, g.facadeCoordinates[v].y, 0);
    }
    mesh.mNumFaces = unsigned(g.indices.size() / 3);
    mesh.mFaces = new aiFace[mesh.mNumFaces];
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        mesh.mFaces[f].mNumIndices = 3;
        mesh.mFaces[f].mIndices = new unsigned int[3]{g.indices[3 * f], g.indices[3 * f + 1], g.indices[3 * f + 2]};
    }
    Assimp::Exporter exporter;
    if (exporter.Export(&scene, format, path.string()) != AI_SUCCESS)
        throw std::runtime_error("export to " + path.string() + " failed: " + exporter.GetErrorString());
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are flushed before a
    // caller reads the path.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace buildingFiles
