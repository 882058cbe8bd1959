#include "export/RoomPictures.h"

#include <Ogre.h>
#include <cmath>

#include "common/ParameterPass.h"
#include "export/ExportFolder.h"

namespace {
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
    const size_t slash = name.find_last_of('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    return base.substr(0, base.find_last_of('.'));
}

// A texture as the materials hold it, the program's own or a room set's, read back from
// the engine: six faces for a cube map.
Ogre::Image textureImage(const std::string& name)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(
        name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (!texture)
        throw ExportError("the picture " + name + " is not loaded");
    texture->load();
    Ogre::Image image;
    texture->convertToImage(image, false);
    return image;
}

Ogre::Image crop(const Ogre::PixelBox& whole, size_t left, size_t top, size_t width, size_t height)
{
    Ogre::Image part(Ogre::PF_BYTE_RGBA, uint32_t(width), uint32_t(height));
    const Ogre::PixelBox source =
        whole.getSubVolume(Ogre::Box(uint32_t(left), uint32_t(top), uint32_t(left + width), uint32_t(top + height)));
    Ogre::PixelUtil::bulkPixelConversion(source, part.getPixelBox());
    return part;
}

void writePng(const ExportFolder& folder, const std::string& name, Ogre::Image image)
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

// How many rooms the pass's room map holds (RoomForms.frag's roomCount), and how many of
// them lie across it: n x n, n = ceil(sqrt(count)).
struct RoomGrid {
    int count;
    int across;
};
RoomGrid roomGrid(const Ogre::Pass& pass)
{
    int count = 4;
    const Ogre::GpuProgramParametersSharedPtr parameters = pass.getFragmentProgramParameters();
    if (const Ogre::GpuConstantDefinition* definition = parameters->_findNamedConstantDefinition("roomCount"))
        count = int(std::lround(*parameters->getFloatPointer(definition->physicalIndex)));
    return {count, int(std::ceil(std::sqrt(float(count)) - 0.001f))};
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
            const Ogre::Image image = textureImage(texture);
            if (state.getTextureType() == Ogre::TEX_TYPE_CUBE_MAP) {
                // Room k = i + n j of a cube of rooms lies in the cell (i, j, (i + j) mod n) of the
                // n x n x n grid over the cube (rooms/RoomPacking.h): on each face, the cell of
                // the face's two other axes, counted from the side the face's s and t grow from.
                const RoomGrid grid = roomGrid(*pass);
                const size_t cell = image.getWidth() / size_t(grid.across);
                for (size_t face = 0; face < cubeFaceNames().size(); ++face) {
                    const CubeFaceName& names = cubeFaceNames()[face];
                    const Ogre::PixelBox whole = image.getPixelBox(face, 0);
                    const std::string file = "textures/" + stemOf(texture) + names.exportedSuffix + ".png";
                    writePng(folder, file, crop(whole, 0, 0, image.getWidth(), image.getHeight()));
                    files.push_back(file);
                    if (!rooms)
                        continue;
                    const FaceAxes& axes = faceAxes[face];
                    for (int k = 0; k < grid.count; ++k) {
                        const int i = k % grid.across, j = k / grid.across;
                        const int cells[3] = {i, j, (i + j) % grid.across};
                        const auto from = [&](int axis, float sign) {
                            return size_t(sign > 0 ? cells[axis] : grid.across - 1 - cells[axis]) * cell;
                        };
                        writePng(folder, "rooms/room" + std::to_string(k) + names.exportedSuffix + ".png",
                                 crop(whole, from(axes.sAxis, axes.sSign), from(axes.tAxis, axes.tSign), cell, cell));
                    }
                }
                continue;
            }
            const std::string file = "textures/" + stemOf(texture) + ".png";
            writePng(folder, file, crop(image.getPixelBox(), 0, 0, image.getWidth(), image.getHeight()));
            files.push_back(file);
            if (rooms && definesHas(*pass, "PROJECTED_ROOM_IMAGES")) {
                // Room k in column k mod n, row k / n.
                const RoomGrid grid = roomGrid(*pass);
                const size_t w = image.getWidth() / size_t(grid.across), h = image.getHeight() / size_t(grid.across);
                for (int k = 0; k < grid.count; ++k)
                    writePng(folder, "rooms/room_image" + std::to_string(k) + ".png",
                             crop(image.getPixelBox(), size_t(k % grid.across) * w, size_t(k / grid.across) * h, w, h));
            }
        }
    }
    return written;
}
