#include <gtest/gtest.h>

#include <OgreColourValue.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "ImportLibraryFindings.h"
#include "PictureFindings.h"
#include "PngFixtures.h"
#include "rooms/RoomBakeCommand.h"
#include "rooms/RoomModel.h"
#include "rooms/RoomSurfaces.h"
#include <memory>
#include "ScratchFolder.h"

// What --bake-room refuses before it starts the engine: each case one line on stderr
// naming the file or folder and the cause, nothing on stdout, status 1, nothing written.
namespace {

namespace fs = std::filesystem;

// A small closed room: a tetrahedron with an extent along every axis.
const char* const kGoodRoom = "v 0 0 0\nv 2 0 0\nv 0 2 0\nv 0 0 2\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";

// A box room whose six walls are each cut into cuts x cuts squares: long enough to read
// that a tiny limit meets it.
std::string cutBoxRoom(int cuts)
{
    std::ostringstream obj;
    int vertices = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i <= cuts; ++i)
                for (int j = 0; j <= cuts; ++j) {
                    float p[3];
                    p[axis] = float(side);
                    p[(axis + 1) % 3] = float(i) / cuts;
                    p[(axis + 2) % 3] = float(j) / cuts;
                    obj << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
                }
            for (int i = 0; i < cuts; ++i)
                for (int j = 0; j < cuts; ++j) {
                    const int a = vertices + i * (cuts + 1) + j + 1, b = a + cuts + 1;
                    obj << "f " << a << ' ' << b << ' ' << b + 1 << ' ' << a + 1 << '\n';
                }
            vertices += (cuts + 1) * (cuts + 1);
        }
    return obj.str();
}

struct BadBakeCase {
    const char* what;
    const char* roomFile;     // written under the case's folder; empty: not written
    std::string roomText;
    const char* bakeFrom;     // the file given, under the case's folder
    const char* bakeInto;     // the folder given, under the case's folder
    const char* named;        // the line names this, under the case's folder
    const char* cause;
    const char* limit = "";   // the import's limit set in the environment for the case
    const char* limitValue = "";
};

const BadBakeCase kCases[] = {
    {"a room model with no triangles", "lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 1\nl 1 2 3\n", "lines.obj", "set",
     "lines.obj", "holds no triangles"},
    {"a room model with only a flat triangle", "flat.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "flat.obj", "set",
     "flat.obj", "no extent along every axis"},
    {"a missing room file", "", "", "missing.obj", "set", "missing.obj", "does not exist"},
    {"a folder given as the room file", "", "", ".", "set", ".", "not a regular file"},
    {"an OGRE mesh as the room", "room.mesh", "not read", "room.mesh", "set", "room.mesh", "keeps no base colours"},
    {"a bake into a folder that cannot be written", "room.obj", kGoodRoom, "room.obj", "file/set", "file/set",
     "cannot make the folder"},
    {"a bake into a file", "room.obj", kGoodRoom, "room.obj", "file", "file", "not a folder"},
    // The room is read in a child: a file the library stops on, or that passes a limit, is
    // its line like any other, and what the library said stays out of stderr.
    {"a room file the import library aborts on", "asserts.gltf", gltfTheImportLibraryAbortsOn, "asserts.gltf", "set",
     "asserts.gltf", "the import library stopped on it (SIGABRT)"},
    {"a room file read past the time limit", "walls.obj", cutBoxRoom(120), "walls.obj", "set", "walls.obj",
     "it took longer than 0.001 s", "VANTOREL_IMPORT_SECONDS", "0.001"},
    {"a room file read past the memory limit", "walls.obj", cutBoxRoom(120), "walls.obj", "set", "walls.obj",
     "it needed more than 4 MB of memory", "VANTOREL_IMPORT_MB", "4"},
};

}  // namespace

TEST(RoomBake, RefusesWithOneLineAndWritesNothing)
{
    const ScratchFolder scratch("bad_room_bakes");
    const fs::path& root = scratch.path();
    for (const BadBakeCase& row : kCases) {
        SCOPED_TRACE(row.what);
        const fs::path folder = root / row.what;
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "file") << "a plain file";
        if (*row.roomFile)
            std::ofstream(folder / row.roomFile) << row.roomText;
        const auto filesBefore = std::distance(fs::recursive_directory_iterator(folder), {});

        RoomBakeRequest request;
        request.modelFile = (folder / row.bakeFrom).string();
        request.outputFolder = (folder / row.bakeInto).string();
        if (*row.limit)
            ::setenv(row.limit, row.limitValue, 1);
        std::ostringstream out, err;
        testing::internal::CaptureStderr();
        EXPECT_EQ(runRoomBake(request, out, err), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        if (*row.limit)
            ::unsetenv(row.limit);
        EXPECT_EQ(out.str(), "");
        const std::string line = err.str();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_NE(line.find((folder / row.named).string() + ": "), std::string::npos) << line;
        EXPECT_NE(line.find(row.cause), std::string::npos) << line;
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder), {}), filesBefore);
    }
    // This process goes on reading rooms.
    std::ofstream(root / "good.obj") << kGoodRoom;
    std::ostringstream warnings;
    EXPECT_EQ(importRoomModel((root / "good.obj").string(), std::nullopt, warnings).model.geometry.triangleCount(), 4u);
    fs::remove_all(root);
}

// A texture the room file names is read only from inside the model's folder, and decoded in
// a child held to limits; one outside it, missing or damaged is one line naming the file and
// the texture, and the part keeps its colour.
TEST(RoomBake, TexturesOutsideTheFolderMissingOrDamagedAreNamedAndLeftOut)
{
    const ScratchFolder scratch("room_textures");
    const fs::path& root = scratch.path();
    fs::create_directories(root / "room");
    std::ofstream(root / "outside.png") << "not read";
    writePng((root / "room" / "inside.png").string(), 16, 16, PngForm::rgb, [](int, int) { return Rgba{9, 99, 199, 255}; });
    writeFile((root / "room" / "cut.png").string(),
              pngBytes(16, 16, PngForm::rgb, [](int, int) { return Rgba{9, 99, 199, 255}; }).substr(0, 60));
    writeFile((root / "room" / "looped.png").string(), pngThatLoopedTheOldCodec);
    writeFile((root / "room" / "ended.jpg").string(), jpegThatEndedTheOldCodec);
    const struct {
        const char* texture;
        const char* said; // empty: nothing said, the texture kept
    } cases[] = {
        {"inside.png", ""},
        {"../outside.png", "its texture '../outside.png' lies outside the model's folder and is not read"},
        {"/etc/hostname", "its texture '/etc/hostname' lies outside the model's folder and is not read"},
        {"missing.png", "its texture 'missing.png' is missing; the surface keeps its base colour"},
        {"cut.png", "its texture 'cut.png' cannot be used: it cannot be decoded as PNG (the file ends before its "
                    "picture does (cut short?)); the surface keeps its base colour"},
        // Textures that stopped the engine's codec, which the bake decoded them with before.
        {"looped.png", "its texture 'looped.png' cannot be used: it cannot be decoded as PNG (bad adaptive filter "
                       "value); the surface keeps its base colour"},
        {"ended.jpg", "its texture 'ended.jpg' cannot be used: it cannot be decoded as JPEG (Corrupt JPEG data: bad "
                      "Huffman code); the surface keeps its base colour"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.texture);
        std::ofstream(root / "room" / "room.mtl") << "newmtl wall\nKd 1 1 1\nmap_Kd " << row.texture << "\n";
        std::ofstream(root / "room" / "room.obj") << "mtllib room.mtl\nusemtl wall\n" << kGoodRoom;
        std::ostringstream warnings;
        const RoomModel room = importRoomModel((root / "room" / "room.obj").string(), std::nullopt, warnings);
        ASSERT_EQ(room.textures.size(), 1u);
        if (*row.said == 0) {
            EXPECT_EQ(warnings.str(), "");
            EXPECT_EQ(room.textures[0], (root / "room" / "inside.png").string());
            ASSERT_EQ(room.textureImages.size(), 1u);
            EXPECT_NEAR(room.textureImages[0].getColourAt(5, 5, 0).g * 255, 99, 0.6);
            continue;
        }
        EXPECT_EQ(warnings.str(), std::string("VantorelDemo: room.obj: ") + row.said + "\n");
        EXPECT_EQ(room.textures[0], "");
        EXPECT_EQ(room.textureImages[0].getWidth(), 0u);
    }
    fs::remove_all(root);
}

namespace {
std::string base64(const std::string& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = std::min<size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < left ? std::uint8_t(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            text += k <= left ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

// The tetrahedron as glTF with one point light on a node of its own at (1, 2, 3).
std::string gltfRoomWithLight()
{
    const float positions[] = {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2};
    const std::uint16_t indices[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    const std::string data = std::string(reinterpret_cast<const char*>(positions), sizeof positions) +
                             std::string(reinterpret_cast<const char*>(indices), sizeof indices);
    return R"({"asset": {"version": "2.0"}, "extensionsUsed": ["KHR_lights_punctual"],
  "extensions": {"KHR_lights_punctual": {"lights": [{"type": "point", "color": [1.0, 0.5, 0.25]}]}},
  "scene": 0, "scenes": [{"nodes": [0, 1]}],
  "nodes": [{"mesh": 0}, {"translation": [1, 2, 3], "extensions": {"KHR_lights_punctual": {"light": 0}}}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"byteLength": 72, "uri": "data:application/octet-stream;base64,)" +
           base64(data) + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 24}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [0, 0, 0], "max": [2, 2, 2]},
                {"bufferView": 1, "componentType": 5123, "count": 12, "type": "SCALAR"}]})";
}
}  // namespace

// The file's own lights are what the bake lights the room with, each at its node's place.
TEST(RoomBake, AFilesLightsAreKeptAtTheirPlaces)
{
    const ScratchFolder scratch("room_light");
    const fs::path file = scratch.path() / "room.gltf";
    std::ofstream(file) << gltfRoomWithLight();
    std::ostringstream warnings;
    const RoomModel room = importRoomModel(file.string(), std::nullopt, warnings);
    fs::remove(file);
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(room.model.geometry.triangleCount(), 4u);
    ASSERT_EQ(room.model.lights.size(), 1u);
    EXPECT_EQ(room.model.lights[0].position, Ogre::Vector3(1, 2, 3));
    EXPECT_GT(room.model.lights[0].colour.x, room.model.lights[0].colour.y);
    EXPECT_GT(room.model.lights[0].colour.y, room.model.lights[0].colour.z);
    EXPECT_EQ(roomLightingText(room).rfind("1 light of the file", 0), 0u) << roomLightingText(room);
}
