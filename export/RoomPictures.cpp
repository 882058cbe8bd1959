#include "export/RoomPictures.h"

#include <Ogre.h>

#include "demo/ParameterPass.h"
#include "export/ExportFolder.h"

namespace {
// The rooms of a cube map of rooms share each face, 2 x 2 (tools/media/textures/RoomCubeMaps.h):
// room k = b0 + 2 b1 sits at q = (b0, b1, b0 xor b1) - 0.5 on the face's two other axes.
const int roomsPerPicture = 4;

// GL's cube face lookup: which axis and sign the face's s and t follow.
struct FaceAxes {
    int sAxis;
    float sSign;
    int tAxis;
    float tSign;
};
const FaceAxes faceAxes[6] = {{2, -1, 1, -1}, {2, 1, 1, -1}, {0, 1, 2, 1}, {0, 1, 2, -1}, {0, 1, 1, -1}, {0, -1, 1, -1}};

std::string stemOf(const std::string& name)
{
    return name.substr(0, name.find_last_of('.'));
}

std::string extensionOf(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

Ogre::Image loadImage(const std::string& name)
{
    Ogre::Image image;
    image.load(name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    return image;
}

Ogre::Image crop(const Ogre::Image& image, size_t left, size_t top, size_t width, size_t height)
{
    Ogre::Image part(image.getFormat(), uint32_t(width), uint32_t(height));
    const Ogre::PixelBox source =
        image.getPixelBox().getSubVolume(Ogre::Box(uint32_t(left), uint32_t(top), uint32_t(left + width), uint32_t(top + height)));
    Ogre::PixelUtil::bulkPixelConversion(source, part.getPixelBox());
    return part;
}

void writePng(const ExportFolder& folder, const std::string& name, Ogre::Image& image)
{
    folder.write(name, image.encode("png")->getAsString());
}

bool definesHas(const Ogre::Pass& pass, const std::string& define)
{
    if (!pass.hasFragmentProgram())
        return false;
    const std::string defines = pass.getFragmentProgram()->getParameter("preprocessor_defines");
    return ("," + defines + ",").find("," + define + ",") != std::string::npos;
}
}

const std::vector<CubeFaceName>& cubeFaceNames()
{
    static const std::vector<CubeFaceName> names = {{"_rt", "_posx"}, {"_lf", "_negx"}, {"_up", "_posy"},
                                                    {"_dn", "_negy"}, {"_fr", "_posz"}, {"_bk", "_negz"}};
    return names;
}

std::map<std::string, std::vector<std::string>> exportRoomPictures(const std::vector<std::string>& materials,
                                                                   const ExportFolder& folder)
{
    std::map<std::string, std::vector<std::string>> written;
    for (const std::string& material : materials) {
        const Ogre::Pass* pass = findParameterPass(material);
        if (!pass)
            throw ExportError("there is no material " + material);
        for (unsigned short unit = 0; unit < pass->getNumTextureUnitStates(); ++unit) {
            const Ogre::TextureUnitState& state = *pass->getTextureUnitState(unit);
            const std::string texture = state.getTextureName();
            if (texture.empty() || written.count(texture))
                continue;
            std::vector<std::string>& files = written[texture];
            const bool rooms = state.getName() == "rooms";
            if (state.getTextureType() == Ogre::TEX_TYPE_CUBE_MAP) {
                for (size_t face = 0; face < cubeFaceNames().size(); ++face) {
                    const CubeFaceName& names = cubeFaceNames()[face];
                    Ogre::Image image = loadImage(stemOf(texture) + names.engineSuffix + extensionOf(texture));
                    const std::string file = "textures/" + stemOf(texture) + names.exportedSuffix + ".png";
                    writePng(folder, file, image);
                    files.push_back(file);
                    if (!rooms)
                        continue;
                    const FaceAxes& axes = faceAxes[face];
                    const size_t half = image.getWidth() / 2;
                    for (int k = 0; k < roomsPerPicture; ++k) {
                        const int b0 = k % 2, b1 = k / 2;
                        const float q[3] = {b0 - 0.5f, b1 - 0.5f, float(b0 ^ b1) - 0.5f};
                        Ogre::Image room = crop(image, axes.sSign * q[axes.sAxis] > 0 ? half : 0,
                                                axes.tSign * q[axes.tAxis] > 0 ? half : 0, half, half);
                        writePng(folder, "rooms/room" + std::to_string(k) + names.exportedSuffix + ".png", room);
                    }
                }
                continue;
            }
            Ogre::Image image = loadImage(texture);
            const std::string file = "textures/" + stemOf(texture) + ".png";
            writePng(folder, file, image);
            files.push_back(file);
            if (rooms && definesHas(*pass, "PROJECTED_ROOM_IMAGES")) {
                const size_t w = image.getWidth() / 2, h = image.getHeight() / 2;
                for (int k = 0; k < roomsPerPicture; ++k) {
                    Ogre::Image picture = crop(image, (k % 2) * w, (k / 2) * h, w, h);
                    writePng(folder, "rooms/room_image" + std::to_string(k) + ".png", picture);
                }
            }
        }
    }
    return written;
}
