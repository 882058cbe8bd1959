#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "BuildingFiles.h"
#include "FuzzFindings.h"
#include "ImportLibraryFindings.h"
#include "files/OneLineText.h"
#include "model/UserBuildings.h"
#include "model/FacadeCoordinates.h"
#include "model/ImportInChild.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;
using namespace buildingFiles;

namespace {

struct TempDirectory {
    ScratchFolder scratch{"building-import"};
    const fs::path& path = scratch.path();
};

std::string base64(const std::string& bytes)
{
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned n = (unsigned char)bytes[i] << 16 | (i + 1 < bytes.size() ? (unsigned char)bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? (unsigned char)bytes[i + 2] : 0);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// One triangle as glTF with its buffer inline: three positions, then three indices.
std::string triangleGltf(float x, std::uint32_t lastIndex, int indexCount)
{
    const float positions[9] = {x, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::uint32_t indices[3] = {0, 1, lastIndex};
    std::string buffer(reinterpret_cast<const char*>(positions), sizeof positions);
    buffer.append(reinterpret_cast<const char*>(indices), sizeof indices);
    std::ostringstream json;
    json << R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
         << R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
         << R"("buffers":[{"byteLength":48,"uri":"data:application/octet-stream;base64,)" << base64(buffer) << R"("}],)"
         << R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12}],)"
         << R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
         << R"({"bufferView":1,"componentType":5125,"count":)" << indexCount << R"(,"type":"SCALAR"}]})";
    return json.str();
}

// A building's triangles as glTF with positions alone, no NORMAL: the format says such a
// mesh is drawn flat.
std::string positionsOnlyGltf(const BuildingGeometry& g)
{
    std::string buffer;
    for (std::uint32_t index : g.indices)
        buffer.append(reinterpret_cast<const char*>(&g.positions[index]), 12);
    Ogre::Vector3 low(1e30f), high(-1e30f);
    for (const Ogre::Vector3& p : g.positions) {
        low.makeFloor(p);
        high.makeCeil(p);
    }
    std::ostringstream json;
    json << R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
         << R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
         << R"("buffers":[{"byteLength":)" << buffer.size() << R"(,"uri":"data:application/octet-stream;base64,)"
         << base64(buffer) << R"("}],)"
         << R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" << buffer.size() << "}],"
         << R"("accessors":[{"bufferView":0,"componentType":5126,"count":)" << g.indices.size()
         << R"(,"type":"VEC3","min":[)" << low.x << "," << low.y << "," << low.z << "],\"max\":[" << high.x << ","
         << high.y << "," << high.z << "]}]}";
    return json.str();
}

// The Collada file the fuzz target found, whose float array has no count.
std::string colladaWithoutACount()
{
    for (const FuzzFinding& finding : fuzzFindings) {
        if (std::string(finding.what).find("float array without a count") != std::string::npos)
            return finding.bytes.substr(1);
    }
    ADD_FAILURE() << "no such finding";
    return {};
}

void makeSocket(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

// Whether the one line naming `path` says it is left out for `cause`.
void expectLeftOutFor(const std::string& errors, const std::string& path, const std::string& cause)
{
    std::istringstream text(errors);
    int matching = 0;
    for (std::string line; std::getline(text, line);) {
        if (line.find("'" + path + "'") == std::string::npos)
            continue;
        ++matching;
        EXPECT_NE(line.find("left out"), std::string::npos) << line;
        EXPECT_NE(line.find(cause), std::string::npos) << line;
    }
    EXPECT_EQ(matching, 1) << errors;
}

BuildingGeometry lBuildingGeometry()
{
    TempDirectory directory;
    writeFile(directory.path / "l.obj", lBuildingObj(1));
    ImportedBuilding building = importBuilding((directory.path / "l.obj").string());
    return building.geometry;
}

}  // namespace

// Every kind of bad file is named on one line with its cause and left out; the good files
// beside them, whatever letters their paths hold, are read.
TEST(BuildingImport, BadFilesAreNamedWithTheirCauseAndTheRestGoesOn)
{
    TempDirectory directory;
    const fs::path& d = directory.path;
    writeFile(d / "good.obj", lBuildingObj(1));
    exportGeometry(lBuildingGeometry(), d / "good.glb", "glb2");
    const std::string glb = readFile(d / "good.glb");
    ASSERT_GT(glb.size(), 100u);
    exportGeometry(lBuildingGeometry(), d / "good.dae", "collada");
    const std::string dae = readFile(d / "good.dae");
    // The same file with its positions array declaring 3 values for its 72 positions.
    std::smatch positionCount;
    ASSERT_TRUE(std::regex_search(dae, positionCount, std::regex(R"((positions-array" count=")\d+)")));
    const std::string shortDae = positionCount.prefix().str() + positionCount[1].str() + "3" + positionCount.suffix().str();

    struct Case {
        const char* what;
        std::string file;
        std::function<void(const fs::path&)> write;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"missing file", "missing.glb", [](const fs::path&) {}, "no such file"},
        {"a directory", "folder.obj", [](const fs::path& p) { fs::create_directory(p); }, "directory"},
        {"text junk", "junk.glb", [](const fs::path& p) { writeFile(p, "this is not a building at all\n"); },
         "cannot be read"},
        {"binary junk", "junk.fbx", [](const fs::path& p) { writeFile(p, std::string("\x01\xff\x00\x7f\x80", 5) + std::string(300, '\xaa')); },
         "cannot be read"},
        {"junk OGRE mesh", "junk.mesh", [](const fs::path& p) { writeFile(p, std::string(64, '\x10')); },
         "cannot be read as an OGRE mesh"},
        {"truncated glb", "truncated.glb", [&](const fs::path& p) { writeFile(p, glb.substr(0, glb.size() / 2)); },
         "cannot be read"},
        {"empty file", "empty.obj", [](const fs::path& p) { writeFile(p, ""); }, "empty"},
        {"no triangles", "lines.obj", [](const fs::path& p) { writeFile(p, "v 0 0 0\nv 1 0 0\nv 1 1 0\nl 1 2 3\n"); },
         "no triangles"},
        {"NaN position", "nan.gltf",
         [](const fs::path& p) { writeFile(p, triangleGltf(std::nanf(""), 2, 3)); }, "not a finite number"},
        {"infinite position", "infinite.gltf",
         [](const fs::path& p) { writeFile(p, triangleGltf(INFINITY, 2, 3)); }, "not a finite number"},
        {"index past the vertices", "index.gltf",
         [](const fs::path& p) { writeFile(p, triangleGltf(0, 4000000000u, 3)); }, "cannot be read"},
        {"Collada accessor reading past its array", "short.dae",
         [&](const fs::path& p) { writeFile(p, shortDae); },
         "an array that declares 3 values"},
        {"absurd index count", "count.gltf",
         [](const fs::path& p) { writeFile(p, triangleGltf(0, 2, 2000000000)); }, "cannot be read"},
        {"format it does not read", "notes.txt", [](const fs::path& p) { writeFile(p, "v 0 0 0\n"); },
         "not a format it reads"},
        // Formats the library reads and no check of ours stands before.
        {"3DS", "house.3ds", [](const fs::path& p) { writeFile(p, "MM junk"); }, "'.3ds' is not a format it reads"},
        {"PLY", "house.ply", [](const fs::path& p) { writeFile(p, "ply\nformat ascii 1.0\nend_header\n"); },
         "'.ply' is not a format it reads"},
        {"STL", "house.stl", [](const fs::path& p) { writeFile(p, "solid s\nendsolid s\n"); },
         "'.stl' is not a format it reads"},
        {"Blender", "house.blend", [](const fs::path& p) { writeFile(p, "BLENDER-v300"); },
         "'.blend' is not a format it reads"},
        {"DirectX", "house.x", [](const fs::path& p) { writeFile(p, "xof 0303txt 0032\n"); },
         "'.x' is not a format it reads"},
        {"zipped Collada holding the array without a count", "short.zae",
         [](const fs::path& p) { writeFile(p, colladaWithoutACount()); }, "'.zae' is not a format it reads"},
        {"glTF 1.0", "old.gltf", [](const fs::path& p) { writeFile(p, R"({"asset":{"version":"1.0"},"meshes":{}})"); },
         "it is glTF 1.0; only glTF 2.0 is read"},
        {"glTF without a version", "bare.gltf", [](const fs::path& p) { writeFile(p, R"({"meshes":{}})"); },
         "only glTF 2.0 is read"},
        {"binary glTF 1.0", "old.glb",
         [](const fs::path& p) { writeFile(p, std::string("glTF\x01\0\0\0\x20\0\0\0\x08\0\0\0\0\0\0\0{}          ", 32)); },
         "binary glTF of version 1; only glTF 2.0 is read"},
        // Special files, refused before anything opens them.
        {"a named pipe", "pipe.glb", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "named pipe"},
        {"a link to /dev/zero as Collada", "zero.dae", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "character device"},
        {"a link to /dev/zero as an OGRE mesh", "zero.mesh", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "character device"},
        {"a link to a /proc file", "status.obj", [](const fs::path& p) { fs::create_symlink("/proc/self/status", p); },
         "/proc or /sys"},
        {"a socket", "socket.fbx", [](const fs::path& p) { makeSocket(p); }, "socket"},
        {"a link to nowhere", "nowhere.obj", [](const fs::path& p) { fs::create_symlink("/no/such/place", p); },
         "no such file"},
        // The engine's reader would take the floats the stream cannot give as read.
        {"an OGRE mesh cut short in its bounds", "short.mesh",
         [](const fs::path& p) {
             const std::string box = readFile("generated/meshes/Box.mesh");
             const size_t bounds = box.rfind(std::string("\x00\x90\x22\x00\x00\x00", 6)); // id, 34 bytes
             ASSERT_NE(bounds, std::string::npos);
             writeFile(p, box.substr(0, bounds + 6 + 10));
         },
         "its bounds are cut short"},
        // A level-of-detail chunk with no levels: the serializer sizes a list by the count
        // less one, and the library's words would name only its container.
        {"an OGRE mesh of no levels of detail", "levels.mesh",
         [](const fs::path& p) {
             const std::string lod = std::string("distance_sphere\n") + std::string("\0\0\0", 3);
             const std::uint32_t length = std::uint32_t(6 + lod.size());
             writeFile(p, readFile("generated/meshes/Box.mesh") + std::string("\x00\x80", 2) +
                              std::string(reinterpret_cast<const char*>(&length), 4) + lod);
         },
         "it cannot be read as an OGRE mesh: a count in it is out of range, the file is damaged"},
        {"points only", "points.obj", [](const fs::path& p) { writeFile(p, "v 0 0 0\nv 1 0 0\nv 1 1 0\np 1 2 3\n"); },
         "it holds no triangles"},
        // OBJ files the reader refuses by checks of its own, though all they lack is a triangle.
        {"vertices alone", "vertices.obj", [](const fs::path& p) { writeFile(p, "v 0 0 0\nv 1 0 0\nv 1 1 0\n"); },
         "it holds no triangles"},
        {"every face naming vertices past the file's", "outside.obj",
         [](const fs::path& p) { writeFile(p, "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\nf -1 -2 -4\nf 7/1 8/1 9/1\n"); },
         "it holds no triangles"},
        {"faces naming vertex 0", "zero.obj", [](const fs::path& p) { writeFile(p, "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n"); },
         "it holds no triangles"},
        {"faces of two corners and of one", "corners.obj",
         [](const fs::path& p) { writeFile(p, "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\nf 3\n"); }, "it holds no triangles"},
        // A triangle beside the face past the vertices: the reader's own reason stands.
        {"one face past the vertices among good ones", "partly.obj",
         [](const fs::path& p) { writeFile(p, "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\nf 1 2 4\n"); },
         "it cannot be read: OBJ: vertex index out of range"},
        {"glTF on which the library asserts", "asserts.gltf",
         [](const fs::path& p) { writeFile(p, gltfTheImportLibraryAbortsOn); }, "the import library stopped on it (SIGABRT)"},
        {"no extension", "house", [](const fs::path& p) { writeFile(p, "v 0 0 0\n"); },
         "no extension to tell its format by"},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        c.write(d / c.file);
        paths.push_back((d / c.file).string());
    }
    // Paths with spaces and letters beyond ASCII read like any other.
    fs::create_directories(d / "Mes bâtiments");
    fs::copy_file(d / "good.obj", d / "Mes bâtiments" / "tour à côté.obj");
    fs::copy_file(d / "good.glb", d / "Mes bâtiments" / "Gebäude 2.glb");
    const std::vector<std::string> goodPaths = {(d / "good.obj").string(),
                                                (d / "Mes bâtiments" / "tour à côté.obj").string(),
                                                (d / "Mes bâtiments" / "Gebäude 2.glb").string()};
    paths.insert(paths.begin() + 3, goodPaths.begin(), goodPaths.end());

    std::ostringstream errors;
    // The children's own words, such as the library's assertion, stay out of the program's
    // stderr: the one line a file says it.
    testing::internal::CaptureStderr();
    const std::vector<ImportedBuilding> buildings = importUserBuildings(paths, errors);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(buildings.size(), goodPaths.size()) << errors.str();
    for (size_t i = 0; i < goodPaths.size(); ++i) {
        EXPECT_EQ(buildings[i].path, goodPaths[i]);
        EXPECT_EQ(buildings[i].geometry.triangleCount(), 24u);
    }
    EXPECT_EQ(buildings[1].fileName, "tour à côté.obj");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectLeftOutFor(errors.str(), (d / c.file).string(), c.cause);
    }
}

// The child's limits: a file that takes longer than the time limit, or adds more than the
// memory limit to the program, is left out with the limit it passed; the file after it is read.
TEST(BuildingImport, AFileBeyondTheLimitsIsLeftOutWithTheLimitItPassed)
{
    TempDirectory directory;
    const fs::path tower = directory.path / "tower.obj";
    writeFile(tower, roundTowerObj(250, 200));
    const fs::path good = directory.path / "good.obj";
    writeFile(good, lBuildingObj(1));
    struct Case {
        const char* what;
        ImportLimits limits;
        const char* cause;
    };
    const Case cases[] = {
        {"time", {0.001, 2048}, "it took longer than 0.001 s"},
        {"memory", {600, 4}, "it needed more than 4 MB of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream errors;
        EXPECT_TRUE(importUserBuildings({tower.string()}, errors, c.limits).empty());
        expectLeftOutFor(errors.str(), tower.string(), c.cause);
    }
    // Within the limits, the child hands back what the import in this process makes.
    std::ostringstream errors;
    const std::vector<ImportedBuilding> buildings = importUserBuildings({tower.string(), good.string()}, errors, ImportLimits());
    ASSERT_EQ(buildings.size(), 2u) << errors.str();
    for (const ImportedBuilding& child : buildings) {
        const ImportedBuilding here = importBuilding(child.path);
        EXPECT_EQ(child.fileName, here.fileName);
        EXPECT_EQ(child.roomsText, here.roomsText);
        EXPECT_EQ(child.rooms, here.rooms);
        EXPECT_EQ(child.orbitRadius, here.orbitRadius);
        EXPECT_EQ(child.boundsMax, here.boundsMax);
        EXPECT_EQ(child.geometry.indices, here.geometry.indices);
        EXPECT_EQ(child.geometry.positions, here.geometry.positions);
        EXPECT_EQ(child.geometry.facadeCoordinates, here.geometry.facadeCoordinates);
        EXPECT_EQ(child.geometry.textureCoordinates, here.geometry.textureCoordinates);
        EXPECT_EQ(child.geometry.normals, here.geometry.normals);
    }
}

// Rooms laid at import fill each flat facade of a box building with whole rooms 3 to 4 m
// wide and storeys about 3 m high, the same whether the file is in metres or centimetres.
TEST(FacadeCoordinates, WholeRoomsOfARealSizeOnEveryFacadeInAnyUnit)
{
    TempDirectory directory;
    for (float unitsPerMetre : {1.0f, 100.0f}) {
        SCOPED_TRACE(unitsPerMetre);
        const fs::path path = directory.path / ("l" + std::to_string(int(unitsPerMetre)) + ".obj");
        writeFile(path, lBuildingObj(unitsPerMetre));
        const ImportedBuilding building = importBuilding(path.string());
        EXPECT_EQ(building.rooms, RoomSource::derivedFromFacades);
        EXPECT_NE(building.roomsText.find(unitsPerMetre == 1 ? "metres" : "centimetres"), std::string::npos)
            << building.roomsText;
        const BuildingGeometry& g = building.geometry;
        // Placed scale: 18 m of footprint became one unit.
        const float metresPerUnit = 18.0f;
        const Ogre::Vector3 f = defaultRoomFrequencies;
        int walls = 0;
        for (size_t t = 0; t < g.triangleCount(); ++t) {
            const std::uint32_t* v = &g.indices[3 * t];
            const Ogre::Vector3 n = (g.positions[v[1]] - g.positions[v[0]]).crossProduct(g.positions[v[2]] - g.positions[v[0]]);
            if (std::abs(n.normalisedCopy().y) > 0.5f)
                continue;
            ++walls;
            for (int c = 0; c < 3; ++c) {
                // Every corner of a box's facade is an edge of it: a room boundary.
                const float rooms = g.facadeCoordinates[v[c]].x * f.x;
                EXPECT_NEAR(rooms, std::round(rooms), 2e-3f);
                const float storeys = g.facadeCoordinates[v[c]].y * f.y;
                EXPECT_NEAR(storeys, std::round(storeys), 2e-3f);
            }
            for (int c = 1; c < 3; ++c) {
                const Ogre::Vector3 step = g.positions[v[c]] - g.positions[v[0]];
                const Ogre::Vector2 across = (g.facadeCoordinates[v[c]] - g.facadeCoordinates[v[0]]) * Ogre::Vector2(f.x, f.y);
                const float horizontal = Ogre::Vector2(step.x, step.z).length() * metresPerUnit;
                if (std::abs(across.x) > 0.5f) {
                    const float width = horizontal / std::abs(across.x);
                    EXPECT_TRUE(width >= 2.999f && width <= 4.001f) << width << " m rooms";
                }
                if (std::abs(across.y) > 0.5f) {
                    EXPECT_NEAR(std::abs(step.y) * metresPerUnit / std::abs(across.y), 3.0f, 0.01f);
                }
            }
        }
        EXPECT_EQ(walls, 16);
    }
}

// Each stated rule on a building whose size tells it from the same rule 10 % either way:
// rooms as near 3.5 m wide as a whole count allows (8.4 m: two of 4.2, where 3.15 m would
// give three; 9.1 m: three, where 3.85 m would give two), storeys as near 3 m (7.2 m: two,
// 7.8 m: three, against 2.7 and 3.3 m), and the unit guessed past 250 units (240 metres,
// 260 centimetres, against 225 and 275).
TEST(FacadeCoordinates, EachRuleHoldsWhereTenPercentWouldChangeTheRooms)
{
    struct Case {
        const char* what;
        float x, y, z; // in the file's units
        const char* unit;
        std::vector<float> roomWidths; // metres, the x facades' then the z facades'
        float storey;                  // metres
    };
    const Case cases[] = {
        {"two storeys of 3.6 m", 8.4f, 7.2f, 9.1f, "metres (by its size)", {4.2f, 9.1f / 3}, 3.6f},
        {"three storeys of 2.6 m", 8.4f, 7.8f, 9.1f, "metres (by its size)", {4.2f, 9.1f / 3}, 2.6f},
        {"240 units are metres", 240, 7.2f, 8.4f, "metres (by its size)", {240.0f / 69, 4.2f}, 3.6f},
        {"260 units are centimetres", 260, 255, 200, "centimetres (by its size)", {2.6f, 2.0f}, 2.55f},
    };
    TempDirectory directory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream obj;
        for (int corner = 0; corner < 8; ++corner)
            obj << "v " << (corner & 4 ? c.x : 0) << " " << (corner & 2 ? c.y : 0) << " " << (corner & 1 ? c.z : 0) << "\n";
        obj << "f 1 2 4 3\nf 5 7 8 6\nf 1 5 6 2\nf 3 4 8 7\nf 1 3 7 5\nf 2 6 8 4\n";
        const fs::path path = directory.path / "box.obj";
        writeFile(path, obj.str());
        const ImportedBuilding building = importBuilding(path.string());
        EXPECT_NE(building.roomsText.find(c.unit), std::string::npos) << building.roomsText;
        const BuildingGeometry& g = building.geometry;
        const float metresPerPlacedUnit = std::max(c.x, c.z) * (std::string(c.unit).find("centi") == 0 ? 0.01f : 1.0f);
        const Ogre::Vector3 f = defaultRoomFrequencies;
        for (size_t t = 0; t < g.triangleCount(); ++t) {
            const std::uint32_t* v = &g.indices[3 * t];
            if (std::abs(g.normals[v[0]].y) > 0.5f)
                continue;
            // x facades face along z.
            const bool xFacade = std::abs(g.normals[v[0]].z) > 0.5f;
            float along[2] = {1e9f, -1e9f}, up[2] = {1e9f, -1e9f}, rooms[2] = {1e9f, -1e9f}, storeys[2] = {1e9f, -1e9f};
            for (int k = 0; k < 3; ++k) {
                const Ogre::Vector3& p = g.positions[v[k]];
                const float a = (xFacade ? p.x : p.z) * metresPerPlacedUnit;
                along[0] = std::min(along[0], a), along[1] = std::max(along[1], a);
                up[0] = std::min(up[0], p.y * metresPerPlacedUnit), up[1] = std::max(up[1], p.y * metresPerPlacedUnit);
                const Ogre::Vector2 fc = g.facadeCoordinates[v[k]];
                rooms[0] = std::min(rooms[0], fc.x * f.x), rooms[1] = std::max(rooms[1], fc.x * f.x);
                storeys[0] = std::min(storeys[0], fc.y * f.y), storeys[1] = std::max(storeys[1], fc.y * f.y);
            }
            EXPECT_NEAR((along[1] - along[0]) / (rooms[1] - rooms[0]), c.roomWidths[xFacade ? 0 : 1], 0.01f);
            EXPECT_NEAR((up[1] - up[0]) / (storeys[1] - storeys[0]), c.storey, 0.01f);
        }
    }
}

// A round wall is one wall: distance runs on round it, segment after segment, and closes
// on a whole number of rooms.
TEST(FacadeCoordinates, ARoundWallIsFollowedRoundAndClosesOnWholeRooms)
{
    TempDirectory directory;
    for (int segments : {12, 48}) {
        SCOPED_TRACE(segments);
        const fs::path path = directory.path / "tower.obj";
        writeFile(path, roundTowerObj(segments));
        const ImportedBuilding building = importBuilding(path.string());
        EXPECT_NE(building.roomsText.find("1 wall of " + std::to_string(segments) + " flat facades"), std::string::npos)
            << building.roomsText;
        const BuildingGeometry& g = building.geometry;
        const float perimeter = float(segments) * 2 * 8 * std::sin(3.14159265f / float(segments));
        const float rooms = std::round(perimeter / 3.5f);
        float lowest = 1e9f, highest = -1e9f;
        for (size_t t = 0; t < g.triangleCount(); ++t) {
            const std::uint32_t* v = &g.indices[3 * t];
            float spanLow = 1e9f, spanHigh = -1e9f;
            for (int c = 0; c < 3; ++c) {
                spanLow = std::min(spanLow, g.facadeCoordinates[v[c]].x * defaultRoomFrequencies.x);
                spanHigh = std::max(spanHigh, g.facadeCoordinates[v[c]].x * defaultRoomFrequencies.x);
            }
            if (std::abs(g.normals[v[0]].y) > 0.5f)
                continue;
            // One segment's share of the rooms, not a jump back round the tower.
            EXPECT_NEAR(spanHigh - spanLow, rooms / float(segments), 1e-3f);
            lowest = std::min(lowest, spanLow);
            highest = std::max(highest, spanHigh);
        }
        EXPECT_NEAR(lowest, 0.0f, 1e-4f);
        EXPECT_NEAR(highest, rooms, 1e-3f);
    }
}

// Each wall shows rooms of its own: a room is chosen by its cell, so two walls show the
// same run of rooms when their runs of room cells share a cell on the same storeys (their
// storeys are the building's). Counted over every pair of walls of an L and a box.
TEST(FacadeCoordinates, NoTwoWallsShowTheSameRunOfRooms)
{
    TempDirectory directory;
    std::ostringstream box;
    for (int corner = 0; corner < 8; ++corner)
        box << "v " << (corner & 4 ? 14 : 0) << " " << (corner & 2 ? 21 : 0) << " " << (corner & 1 ? 10.5 : 0) << "\n";
    box << "f 1 2 4 3\nf 5 7 8 6\nf 1 5 6 2\nf 3 4 8 7\nf 1 3 7 5\nf 2 6 8 4\n";
    const struct {
        const char* name;
        std::string obj;
    } buildings[] = {{"l.obj", lBuildingObj(1)}, {"box.obj", box.str()}};
    for (const auto& b : buildings) {
        SCOPED_TRACE(b.name);
        writeFile(directory.path / b.name, b.obj);
        const ImportedBuilding building = importBuilding((directory.path / b.name).string());
        const BuildingGeometry& g = building.geometry;
        const float height = building.boundsMax.y - building.boundsMin.y;
        const FacadeDivision division = divideFacades(g, layingMetresPerUnit(height, building.metresPerUnit));
        ASSERT_GE(division.layout.walls, 4);
        // Each wall's room columns, as the shader's cells count them from the facade coordinates.
        std::vector<std::pair<int, int>> columns(division.layout.walls, {1 << 30, -(1 << 30)});
        for (size_t t = 0; t < division.triangleFacade.size(); ++t) {
            if (division.triangleFacade[t] < 0)
                continue;
            auto& [first, last] = columns[division.facades[division.triangleFacade[t]].wall];
            float low = 1e9f, high = -1e9f;
            for (int c = 0; c < 3; ++c) {
                const float rooms = g.facadeCoordinates[g.indices[3 * t + c]].x * defaultRoomFrequencies.x;
                low = std::min(low, rooms);
                high = std::max(high, rooms);
            }
            first = std::min(first, int(std::floor(low + 1e-3f)));
            last = std::max(last, int(std::ceil(high - 1e-3f)) - 1);
        }
        int sameRun = 0, pairs = 0;
        for (size_t a = 0; a < columns.size(); ++a) {
            for (size_t c = a + 1; c < columns.size(); ++c) {
                ++pairs;
                sameRun += std::max(columns[a].first, columns[c].first) <= std::min(columns[a].second, columns[c].second);
            }
        }
        std::printf("%s: %d of %d pairs of walls show the same run of rooms\n", b.name, sameRun, pairs);
        EXPECT_EQ(sameRun, 0);
    }
}

// What the fuzz target found is refused with its cause, in no more memory than the file.
TEST(BuildingImport, WhatTheFuzzTargetFoundIsRefused)
{
    static const char* const formats[] = {"obj", "glb", "gltf", "dae", "fbx", "mesh"};
    TempDirectory directory;
    for (const FuzzFinding& finding : fuzzFindings) {
        SCOPED_TRACE(finding.what);
        const std::string format = formats[(unsigned char)finding.bytes[0] % std::size(formats)];
        const fs::path path = directory.path / ("finding." + format);
        writeFile(path, finding.bytes.substr(1));
        try {
            importBuilding(path.string());
            ADD_FAILURE() << "read as a building";
        } catch (const BuildingImportError& error) {
            EXPECT_NE(std::string(error.what()).find(finding.cause), std::string::npos) << error.what();
        }
    }
}

// The import records how it placed a building (the export's building.fromSource): the file's
// own bounds taken through it are the placed bounds, and its scale times the metres per placed
// unit is the file's unit, for a building at its corner, one centred on its origin, and one in
// centimetres, each read in a child as the program reads it.
TEST(BuildingImport, ThePlacingFromTheFileIsRecorded)
{
    struct Case {
        const char* what;
        std::string obj;
        float fileMetresPerUnit;
    };
    const Case cases[] = {{"an L in metres at its corner", lBuildingObj(1), 1.0f},
                          {"an L in centimetres", lBuildingObj(100), 0.01f},
                          {"a tower in metres centred on its origin", roundTowerObj(24), 1.0f}};
    TempDirectory directory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = directory.path / "building.obj";
        writeFile(path, c.obj);
        Ogre::Vector3 low(1e30f), high(-1e30f);
        std::istringstream lines(c.obj);
        for (std::string line; std::getline(lines, line);) {
            float x, y, z;
            if (std::sscanf(line.c_str(), "v %f %f %f", &x, &y, &z) == 3) {
                low.makeFloor(Ogre::Vector3(x, y, z));
                high.makeCeil(Ogre::Vector3(x, y, z));
            }
        }
        const ImportedBuilding building = importBuildingInChild(path.string(), ImportLimits());
        const float size = (building.boundsMax - building.boundsMin).length();
        EXPECT_LT((low * building.placedScale + building.placedOffset).distance(building.boundsMin), 1e-5f * size);
        EXPECT_LT((high * building.placedScale + building.placedOffset).distance(building.boundsMax), 1e-5f * size);
        EXPECT_NEAR(building.placedScale * building.metresPerUnit, c.fileMetresPerUnit, 1e-6f);
    }
}

// Rooms laid at import stand square behind each flat facade whatever normals the file has:
// none (drawn flat, as glTF says of a mesh without NORMAL), smoothed round the bends of a
// faceted tower, or one per face. The file's own normals are kept for the light; each wall
// vertex's facade frame lies in its flat facade. Missing or smoothed normals are told on one
// line naming the file, however its name is written; normals per face are not.
TEST(BuildingImport, NormalsLeaveTheRoomsSquareAndAreToldWhenNotTheFacesOwn)
{
    TempDirectory directory;
    const fs::path gltf = directory.path / "tower\nwithout normals.gltf";
    writeFile(directory.path / "tower.obj", roundTowerObj(24));
    writeFile(gltf, positionsOnlyGltf(importBuilding((directory.path / "tower.obj").string()).geometry));
    struct Case {
        const char* file;
        std::string bytes;  // empty: written above
        const char* told;   // nullptr: nothing
    };
    const Case cases[] = {
        {"tower.obj", "", "has no normals: it is drawn flat, each face lit as it faces"},
        {"tower\nwithout normals.gltf", "", "has no normals: it is drawn flat, each face lit as it faces"},
        {"smooth.obj", roundTowerObj(24, 1, Normals::smooth),
         "has normals smoothed round the bends of its walls: its rooms stand square behind each flat facade, "
         "its light follows the normals"},
        {"faces.obj", roundTowerObj(24, 1, Normals::perFace), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = directory.path / c.file;
        if (!c.bytes.empty())
            writeFile(path, c.bytes);
        std::ostringstream errors;
        const std::vector<ImportedBuilding> buildings = importUserBuildings({path.string()}, errors);
        ASSERT_EQ(buildings.size(), 1u) << errors.str();
        const BuildingGeometry& g = buildings[0].geometry;
        const std::string named = oneLineText(path.string());
        std::istringstream lines(errors.str());
        int told = 0, lineCount = 0;
        for (std::string line; std::getline(lines, line); ++lineCount) {
            EXPECT_EQ(line.rfind("VantorelDemo: --mesh '" + named + "'", 0), 0u) << line;
            told += c.told && line == "VantorelDemo: --mesh '" + named + "' " + c.told;
        }
        EXPECT_EQ(lineCount, c.told ? 2 : 1) << errors.str();
        EXPECT_EQ(told, c.told ? 1 : 0) << errors.str();

        const std::vector<FacadeFrameAt> frames = facadeFrames(g);
        float leaning = 0, frameOff = 0;
        for (size_t t = 0; t < g.triangleCount(); ++t) {
            const std::uint32_t* v = &g.indices[3 * t];
            const Ogre::Vector3 face = (g.positions[v[1]] - g.positions[v[0]])
                                           .crossProduct(g.positions[v[2]] - g.positions[v[0]])
                                           .normalisedCopy();
            if (std::abs(face.y) > 0.5f)
                continue;
            for (int k = 0; k < 3; ++k) {
                leaning = std::max(leaning, g.normals[v[k]].angleBetween(face).valueDegrees());
                // Along the facade: level and square to its face.
                frameOff = std::max({frameOff, std::abs(frames[v[k]].tangent.dotProduct(face)),
                                     std::abs(frames[v[k]].tangent.y)});
                EXPECT_GT(frames[v[k]].vPerUnit, 0);
            }
        }
        EXPECT_LT(frameOff, 1e-4f);
        // The file's smoothed normals lean half a bend (7.5 degrees) off each face.
        if (std::string(c.file) == "smooth.obj")
            EXPECT_NEAR(leaning, 7.5f, 0.1f);
        else
            EXPECT_LT(leaning, 0.1f);
    }
}
