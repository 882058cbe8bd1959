#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "MaterialRenderer.h"
#include "PngFixtures.h"
#include "tests/support/FaceColours.h"
#include "rooms/CubeFaces.h"
#include "rooms/RoomSet.h"
#include "rooms/RoomSetMaterials.h"
#include <memory>
#include "ScratchFolder.h"

// A user's room set in the room forms: every window shows one whole room of the set, each
// room on the surfaces it was made for, and each picture at its own depth. Rooms made here
// tell apart by colour: one room is marked, the others grey.

namespace {
namespace fs = std::filesystem;

const Colour kGrey = {0.5f, 0.5f, 0.5f};

Rgba rgba(const Colour& c)
{
    return {std::uint8_t(c[0] * 255), std::uint8_t(c[1] * 255), std::uint8_t(c[2] * 255), 255};
}


// The windows of a render whose every room is marked: groups of marked pixels, each
// pixel's window number or -1.
std::vector<int> windowsOf(const Ogre::Image& allMarked, int& count)
{
    const int width = int(allMarked.getWidth()), height = int(allMarked.getHeight());
    std::vector<int> window(size_t(width * height), -1);
    count = 0;
    for (int start = 0; start < width * height; ++start) {
        if (window[start] >= 0 || faceSeen(allMarked, start % width, start / width) < 0)
            continue;
        std::vector<int> open = {start};
        window[start] = count;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            const int x = at % width, y = at / width;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height || window[ny * width + nx] >= 0 ||
                    faceSeen(allMarked, nx, ny) < 0)
                    continue;
                window[ny * width + nx] = count;
                open.push_back(ny * width + nx);
            }
        }
        ++count;
    }
    return window;
}

class RoomSetShowing : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchFolder>(
            "room_show_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        folder = scratch->path();
        renderer = startMaterialRenderer(320, 240, "room_set_tests.log");
        showMesh(renderer, "Box.mesh");
    }
    void TearDown() override
    {
        stopMaterialRenderer(renderer);
        scratch.reset();
    }

    Ogre::Image renderWithSet(const std::string& material)
    {
        std::ostringstream errors;
        applyRoomSet(readRoomSet(folder.string(), errors), {});
        EXPECT_EQ(errors.str(), "");
        useMaterial(renderer, material);
        return renderImage(renderer);
    }

    std::unique_ptr<ScratchFolder> scratch;
    fs::path folder;
    MaterialRenderer renderer;
};

// Each window shows one room, whole: with one room of the set marked at a time, a window is
// marked all over or not at all, every window is marked once over the rooms, and every room
// shows somewhere. The floor stays the floor. Nine rooms: three across on each packed face.
TEST_F(RoomSetShowing, EveryWindowShowsOneWholeRoomOfTheSet)
{
    lookAt(renderer, Ogre::Vector3(1.7f, 1.1f, 1.6f), Ogre::Vector3(0.5f, 0.5f, -0.5f));
    const int rooms = 9;
    const auto writeSet = [&](int marked) {
        for (int room = 0; room < rooms; ++room)
            for (int face = 0; face < 6; ++face)
                writePng((folder / ("room" + std::to_string(room) + "_" + kCubeFaceNames[face] + ".png")).string(), 32,
                         32, PngForm::rgb, [&](int, int) {
                             return rgba(marked < 0 || marked == room ? kFaceColours[face] : kGrey);
                         });
    };
    writeSet(-1);
    int windows = 0;
    const std::vector<int> window = windowsOf(renderWithSet("VT_DiffuseCube_CubeMapRooms"), windows);
    std::vector<size_t> size(static_cast<size_t>(windows));
    for (int w : window)
        if (w >= 0)
            ++size[size_t(w)];
    ASSERT_GT(windows, 20);

    std::vector<int> timesMarked(static_cast<size_t>(windows));
    std::array<size_t, 6> faces{};
    for (int room = 0; room < rooms; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        writeSet(room);
        const Ogre::Image image = renderWithSet("VT_DiffuseCube_CubeMapRooms");
        std::vector<size_t> marked(static_cast<size_t>(windows));
        for (size_t p = 0; p < window.size(); ++p) {
            const int face = faceSeen(image, p % image.getWidth(), p / image.getWidth());
            if (window[p] >= 0 && face >= 0) {
                ++marked[size_t(window[p])];
                ++faces[size_t(face)];
            }
        }
        int shown = 0;
        for (int w = 0; w < windows; ++w) {
            if (size[size_t(w)] < 30)
                continue;
            const double share = double(marked[size_t(w)]) / double(size[size_t(w)]);
            EXPECT_TRUE(share < 0.05 || share > 0.95) << "window " << w << " is " << share << " marked";
            if (share > 0.95) {
                ++timesMarked[size_t(w)];
                ++shown;
            }
        }
        EXPECT_GT(shown, 0);
    }
    for (int w = 0; w < windows; ++w) {
        if (size[size_t(w)] >= 30)
            EXPECT_EQ(timesMarked[size_t(w)], 1) << "window " << w;
    }
    EXPECT_GT(faces[3], faces[2] * 50 + 100) << "the floor shows as the floor";
}

// The pre-projected pictures: five, each marked in turn the same way; and a picture shows
// each depth where the ray meets it at the depth its description gives. Marked: the back
// wall, and the band from depth 0.25 to 0.75, as a picture made for depth D draws them (a
// point at depth d at 0.5 / (1 + d D) from the middle) against the cube-map room that marks
// the same surfaces, whose lookup is the ray's exit point itself.
TEST_F(RoomSetShowing, PicturesShowEachDepthWhereTheRayMeetsIt)
{
    const Colour back = kFaceColours[4], band = kFaceColours[5], elsewhere = kFaceColours[1];
    const auto pictureFor = [&](float depth) {
        return [=](int x, int y) {
            const float fromMiddle = std::max(std::fabs((x + 0.5f) / 128.0f - 0.5f), std::fabs((y + 0.5f) / 128.0f - 0.5f));
            const float d = (0.5f / fromMiddle - 1.0f) / depth;
            return rgba(d > 1.0f ? back : std::fabs(d - 0.5f) < 0.25f ? band : elsewhere);
        };
    };
    // Depth runs along s on the x faces and t on the y faces: the band, depth 0.25 to 0.75,
    // is the middle half of the face.
    for (int face = 0; face < 6; ++face)
        writePng((folder / (std::string("hall_") + kCubeFaceNames[face] + ".png")).string(), 64, 64, PngForm::rgb,
                 [&](int x, int y) {
                     if (face >= 4)
                         return rgba(back);
                     const float fromMiddle = std::fabs(2.0f * ((face < 2 ? x : y) + 0.5f) / 64.0f - 1.0f);
                     return rgba(fromMiddle < 0.5f ? band : elsewhere);
                 });
    lookAt(renderer, Ogre::Vector3(0.85f, 0.75f, 1.5f), Ogre::Vector3(0.45f, 0.45f, 0.0f));
    const Ogre::Image rayCast = renderWithSet("VT_DiffuseCube_CubeMapRooms");

    struct DepthCase {
        float pictureDepth;
        const char* description;
        bool agrees;
    };
    for (const DepthCase& c : {DepthCase{2.0f, R"({"rooms": {"hall": {"depth": 2}}})", true},
                               DepthCase{1.0f, "{}", true},
                               DepthCase{2.0f, "{}", false}}) {
        SCOPED_TRACE(std::string("picture for depth ") + std::to_string(c.pictureDepth) + ", description " +
                     c.description);
        writePng((folder / "hall_projected.png").string(), 128, 128, PngForm::rgb, pictureFor(c.pictureDepth));
        writeFile((folder / "rooms.json").string(), c.description);
        const Ogre::Image projected = renderWithSet("VT_DiffuseCube_ProjectedRoomImages");
        const MarkComparison compared = compareMarks(projected, rayCast);
        const size_t bothMarked = compared.bothMarked, different = compared.different;
        ASSERT_GT(bothMarked, 320u * 240u / 10);
        std::printf("picture for depth %g, description %s: %zu of %zu marked pixels differ\n", c.pictureDepth,
                    c.description, different, bothMarked);
        if (c.agrees)
            EXPECT_LT(different, bothMarked / 50) << different << " of " << bothMarked << " pixels differ";
        else
            EXPECT_GT(different, bothMarked / 20) << different << " of " << bothMarked << " pixels differ";
    }
}
}  // namespace
