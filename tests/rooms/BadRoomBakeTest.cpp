#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "rooms/RoomBakeCommand.h"
#include "rooms/RoomModel.h"

// What --bake-room refuses before it starts the engine: each case one line on stderr
// naming the file or folder and the cause, nothing on stdout, status 1, nothing written.
namespace {

namespace fs = std::filesystem;

// A small closed room: a tetrahedron with an extent along every axis.
const char* const kGoodRoom = "v 0 0 0\nv 2 0 0\nv 0 2 0\nv 0 0 2\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";

struct BadBakeCase {
    const char* what;
    const char* roomFile;     // written under the case's folder; empty: not written
    const char* roomText;
    const char* bakeFrom;     // the file given, under the case's folder
    const char* bakeInto;     // the folder given, under the case's folder
    const char* named;        // the line names this, under the case's folder
    const char* cause;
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
};

}  // namespace

TEST(RoomBake, RefusesWithOneLineAndWritesNothing)
{
    const fs::path root = fs::temp_directory_path() / ("bad_room_bakes_" + std::to_string(::getpid()));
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
        std::ostringstream out, err;
        EXPECT_EQ(runRoomBake(request, out, err), 1);
        EXPECT_EQ(out.str(), "");
        const std::string line = err.str();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_NE(line.find((folder / row.named).string() + ": "), std::string::npos) << line;
        EXPECT_NE(line.find(row.cause), std::string::npos) << line;
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder), {}), filesBefore);
    }
    fs::remove_all(root);
}

// A texture the room file names is read only from inside the model's folder; one outside
// it or missing is one line naming the file and the texture, and the part keeps its colour.
TEST(RoomBake, TexturesOutsideTheFolderOrMissingAreNamedAndLeftOut)
{
    const fs::path root = fs::temp_directory_path() / ("room_textures_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "room");
    std::ofstream(root / "outside.png") << "not read";
    std::ofstream(root / "room" / "inside.png") << "read by the bake";
    const struct {
        const char* texture;
        const char* said; // empty: nothing said, the texture kept
    } cases[] = {
        {"inside.png", ""},
        {"../outside.png", "its texture '../outside.png' lies outside the model's folder and is not read"},
        {"/etc/hostname", "its texture '/etc/hostname' lies outside the model's folder and is not read"},
        {"missing.png", "its texture 'missing.png' is missing; the surface keeps its base colour"},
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
            continue;
        }
        EXPECT_EQ(warnings.str(), std::string("VantorelDemo: room.obj: ") + row.said + "\n");
        EXPECT_EQ(room.textures[0], "");
    }
    fs::remove_all(root);
}
