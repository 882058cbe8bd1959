#include "BakedRoomMaterials.h"

#include <Ogre.h>
#include <fstream>

#include "rooms/RoomBake.h"

namespace {
Ogre::Image readPng(const std::string& path)
{
    Ogre::Image image;
    auto* file = new std::ifstream(path, std::ios::binary);
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(path, file, true));
    image.load(stream, "png");
    Ogre::Image rgb(Ogre::PF_BYTE_RGB, image.getWidth(), image.getHeight());
    Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(), rgb.getPixelBox());
    return rgb;
}

// The room maps hold four rooms, 2 x 2 (tools/media/textures/RoomCubeMaps.h): the one room
// goes into all four, so whichever the cell picks is this one.
void tileTwice(const Ogre::Image& image, Ogre::uchar* into)
{
    const size_t size = image.getWidth(), row = size * 3;
    const Ogre::uchar* from = image.getData();
    for (size_t y = 0; y < 2 * size; ++y) {
        for (int copy = 0; copy < 2; ++copy)
            std::memcpy(into + y * 2 * row + size_t(copy) * row, from + (y % size) * row, row);
    }
}

Ogre::MaterialPtr cloneWithRoomMap(const std::string& material, const std::string& name, const Ogre::TexturePtr& rooms)
{
    Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().getByName(material);
    Ogre::MaterialPtr clone = base->clone(name);
    clone->load();
    Ogre::Pass* pass = clone->getTechnique(0)->getPass(0);
    pass->getTextureUnitState(2)->setTexture(rooms);
    pass->getFragmentProgramParameters()->setNamedConstant("wallFrequencies", Ogre::Vector3(1, 1, 1));
    return clone;
}
}  // namespace

BakedRoomMaterials makeBakedRoomMaterials(const std::string& folder, const std::string& room, const std::string& tag)
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    const std::string prefix = folder + "/" + room + "_";

    const Ogre::Image first = readPng(prefix + kRoomFaceNames[0] + ".png");
    const size_t face = 2 * first.getWidth(), faceBytes = face * face * 3;
    Ogre::Image cube;
    auto* cubeData = OGRE_ALLOC_T(Ogre::uchar, 6 * faceBytes, Ogre::MEMCATEGORY_GENERAL);
    for (size_t f = 0; f < 6; ++f)
        tileTwice(readPng(prefix + kRoomFaceNames[f] + ".png"), cubeData + f * faceBytes);
    cube.loadDynamicImage(cubeData, face, face, 1, Ogre::PF_BYTE_RGB, true, 6, 0);
    Ogre::TexturePtr cubeTexture = textures.loadImage("BakedCube/" + tag, Ogre::RGN_DEFAULT, cube, Ogre::TEX_TYPE_CUBE_MAP);

    const Ogre::Image picture = readPng(prefix + "projected.png");
    const size_t size = 2 * picture.getWidth();
    Ogre::Image atlas;
    auto* atlasData = OGRE_ALLOC_T(Ogre::uchar, size * size * 3, Ogre::MEMCATEGORY_GENERAL);
    tileTwice(picture, atlasData);
    atlas.loadDynamicImage(atlasData, size, size, 1, Ogre::PF_BYTE_RGB, true);
    Ogre::TexturePtr atlasTexture = textures.loadImage("BakedPicture/" + tag, Ogre::RGN_DEFAULT, atlas);

    return {cloneWithRoomMap("VT_DiffuseCube_CubeMapRooms", "BakedCubeMapRooms/" + tag, cubeTexture)->getName(),
            cloneWithRoomMap("VT_DiffuseCube_ProjectedRoomImages", "BakedProjectedRooms/" + tag, atlasTexture)->getName()};
}
