#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "MaterialTestScene.h"
#include "tests/support/FaceColours.h"

// What the room forms promise about the rooms themselves, checked with room maps made here
// whose surfaces tell apart by colour: the real pictures are too busy to say which wall
// shows where.

namespace {



Ogre::TexturePtr makeTexture(const std::string& name, Ogre::TextureType type, size_t size, int faces,
                             const std::function<Colour(int face, float u, float v)>& colourAt)
{
    std::vector<Ogre::uchar> texels(size * size * 4 * faces);
    Ogre::uchar* out = texels.data();
    for (int face = 0; face < faces; ++face) {
        for (size_t y = 0; y < size; ++y) {
            for (size_t x = 0; x < size; ++x) {
                const Colour c = colourAt(face, (x + 0.5f) / size, (y + 0.5f) / size);
                Ogre::PixelUtil::packColour(c[0], c[1], c[2], 1.0f, Ogre::PF_BYTE_RGBA, out);
                out += 4;
            }
        }
    }
    Ogre::Image image;
    image.loadDynamicImage(texels.data(), uint32_t(size), uint32_t(size), 1, Ogre::PF_BYTE_RGBA, false, faces);
    return Ogre::TextureManager::getSingleton().loadImage(name, Ogre::RGN_DEFAULT, image, type);
}

// A copy of the material that reads its rooms from the given map instead.
std::string withRoomMap(const std::string& material, const Ogre::TexturePtr& rooms)
{
    const std::string name = material + "/" + rooms->getName();
    Ogre::MaterialManager::getSingleton().getByName(material)->clone(name);
    Ogre::Pass* pass = parameterPass(name);
    pass->getTextureUnitState("rooms")->setTexture(rooms);
    return name;
}


std::array<size_t, 6> facesSeen(const Ogre::Image& image)
{
    std::array<size_t, 6> counts{};
    for (size_t y = 0; y < image.getHeight(); ++y)
        for (size_t x = 0; x < image.getWidth(); ++x)
            if (const int face = faceSeen(image, x, y); face >= 0)
                ++counts[face];
    return counts;
}

}  // namespace

// A cube-map room is mirrored in x, in z, in both or not at all, and stays a whole room.
// Seen from above, right and in front, every ray leaves its room by the -x, -y or -z face:
// the left wall shows the -x face, or the +x face in a room mirrored in x; the back wall the
// -z face, or the +z face; the floor always the -y face, never the ceiling.
TEST(RoomForms, CubeMapRoomsAreMirroredInXAndZAlone)
{
    MaterialTestScene scene;
    lookAt(scene.renderer, Ogre::Vector3(1.7f, 1.1f, 1.6f), Ogre::Vector3(0.5f, 0.5f, -0.5f));
    const Ogre::TexturePtr faces = makeTexture("FaceColourCube", Ogre::TEX_TYPE_CUBE_MAP, 64, 6,
                                               [](int face, float, float) { return kFaceColours[face]; });
    const std::array<size_t, 6> seen = facesSeen(scene.render(withRoomMap("VT_DiffuseCube_CubeMapRooms", faces)));
    const size_t total = seen[0] + seen[1] + seen[2] + seen[3] + seen[4] + seen[5];
    ::testing::Message counts;
    for (size_t count : seen)
        counts << count << " ";
    SCOPED_TRACE("pixels of +x -x +y -y +z -z: " + counts.GetString());

    ASSERT_GT(total, 320u * 240u / 10);
    // The floor stays the floor.
    EXPECT_GT(seen[3], total / 10);
    EXPECT_LT(seen[2], total / 200);
    // Each mirroring in a fair share of the rooms: a side wall and a back wall from both faces.
    EXPECT_GT(seen[0], (seen[0] + seen[1]) / 10);
    EXPECT_GT(seen[1], (seen[0] + seen[1]) / 10);
    EXPECT_GT(seen[4], (seen[4] + seen[5]) / 10);
    EXPECT_GT(seen[5], (seen[4] + seen[5]) / 10);
}

// The pre-projected pictures were taken one room depth in front of the window: a point at
// depth d shows at 0.5 / (1 + d) from the picture's middle, so the back wall fills the
// middle half each way. Mapped back by that camera's perspective, every point of the
// picture lands on screen where the ray meets that point of the room: where the cube-map
// rooms, whose lookup is the exit point itself, show it. Marked here: the back wall, and
// the band from depth 0.25 to 0.75 on the walls, floor and ceiling (the same band when the
// room is mirrored in depth). A picture mapped for another camera moves the band and the
// back wall's edge.
TEST(RoomForms, ProjectedRoomImagesShowEachDepthWhereTheRayMeetsIt)
{
    MaterialTestScene scene;
    const Colour back = kFaceColours[4], band = kFaceColours[5], elsewhere = kFaceColours[1];
    // Four pictures 2 x 2.
    const Ogre::TexturePtr pictures =
        makeTexture("DepthBandPictures", Ogre::TEX_TYPE_2D, 256, 1, [&](int, float u, float v) {
            const float fromMiddle =
                std::max(std::fabs(std::fmod(u * 2.0f, 1.0f) - 0.5f), std::fabs(std::fmod(v * 2.0f, 1.0f) - 0.5f));
            const float depth = 0.5f / fromMiddle - 1.0f;
            return depth > 1.0f ? back : std::fabs(depth - 0.5f) < 0.25f ? band : elsewhere;
        });
    // On the cube's other faces depth runs along one face axis, s on the x faces and t on
    // the y faces; within a room's quarter c = 2 s - 1 stands for the direction 2 c - sign(c).
    const Ogre::TexturePtr faces =
        makeTexture("DepthBandCube", Ogre::TEX_TYPE_CUBE_MAP, 64, 6, [&](int face, float s, float t) {
            if (face >= 4)
                return back;
            const float c = std::fabs(2.0f * (face < 2 ? s : t) - 1.0f);
            return std::fabs(2.0f * c - 1.0f) < 0.5f ? band : elsewhere;
        });

    // In front of the z = 0 facade, to the right and above: no other facade in view.
    lookAt(scene.renderer, Ogre::Vector3(0.85f, 0.75f, 1.5f), Ogre::Vector3(0.45f, 0.45f, 0.0f));
    const Ogre::Image projected = scene.render(withRoomMap("VT_DiffuseCube_ProjectedRoomImages", pictures));
    const Ogre::Image rayCast = scene.render(withRoomMap("VT_DiffuseCube_CubeMapRooms", faces));

    // Pixels where both show a mark, and where they show different ones.
    const auto [marks, bothMarked, different] = compareMarks(projected, rayCast);
    ASSERT_GT(marks[4], 320u * 240u / 20);
    ASSERT_GT(marks[5], 320u * 240u / 20);
    EXPECT_LT(different, bothMarked / 50) << different << " of " << bothMarked << " pixels differ";
}
