/*
 * Packs a room set's pictures into up to three textures and swaps them into the loaded materials.
 * applyRoomSet first undoes an earlier set, then packs and loads each kind of picture the set
 * holds, noting a Replacement for each, and changes the materials in one walk at the end. What
 * links these steps is the texture name a unit carries: the program's own name marks a unit to be
 * replaced, one of the RoomSet/ names marks a unit to be put back. The sizes gathered on the way
 * are returned in RoomSetInUse, which roomSetSummary puts into words.
 */
#include "rooms/RoomSetMaterials.h"

#include <OgreMaterial.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <sstream>

#include "rooms/RoomPacking.h"

namespace {
// These names must differ from the program's own picture names, since restoreOwnRooms finds the
// units to put back by them alone.
const char* const cubeTextureName = "RoomSet/CubeMapRooms";
const char* const picturesTextureName = "RoomSet/ProjectedRooms";
const char* const layersTextureName = "RoomSet/Layers";

struct Replacement {
    const char* generated;
    const char* own;
    Ogre::TextureType type;
    int roomCount; // 0: the pictures hold no rooms to count
};

// Many passes have no fragment program or no such uniform, and setNamedConstant throws for a name
// the program lacks, so both are tested first.
void setIfDeclared(Ogre::Pass& pass, const char* name, float value)
{
    if (!pass.hasFragmentProgram())
        return;
    const Ogre::GpuProgramParametersSharedPtr parameters = pass.getFragmentProgramParameters();
    if (parameters->_findNamedConstantDefinition(name))
        parameters->setNamedConstant(name, value);
}

// The value the program's script gives the constant.
void restoreDefault(Ogre::Pass& pass, const char* name)
{
    if (!pass.hasFragmentProgram())
        return;
    // The defaults belong to the program and are shared by its passes; they are only read here,
    // and the pass's own copy is written. physicalIndex is the constant's place in the defaults'
    // float buffer.
    const Ogre::GpuProgramParametersSharedPtr defaults = pass.getFragmentProgram()->getDefaultParameters();
    const Ogre::GpuConstantDefinition* given = defaults->_findNamedConstantDefinition(name);
    if (given && pass.getFragmentProgramParameters()->_findNamedConstantDefinition(name))
        pass.getFragmentProgramParameters()->setNamedConstant(name, defaults->getFloatPointer(given->physicalIndex),
                                                              given->arraySize, given->elementSize);
}

// Calls visit for each texture unit of every material in the manager, whether or not it shows
// rooms. visit may change the unit and its pass, but must not create or remove materials, because
// the iterator walks the manager's live map.
template <typename Visit>
void forEachTextureUnit(const Visit& visit)
{
    for (auto it = Ogre::MaterialManager::getSingleton().getResourceIterator(); it.hasMoreElements();) {
        const Ogre::MaterialPtr material = Ogre::static_pointer_cast<Ogre::Material>(it.getNext());
        for (Ogre::Technique* technique : material->getTechniques())
            for (Ogre::Pass* pass : technique->getPasses())
                for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
                    visit(*material, *pass, *unit);
    }
}

// Each material's passes that read a replaced picture get the set's in its place.
void replaceInMaterials(const std::vector<Replacement>& replacements, const std::set<std::string>& keepOwnRooms)
{
    forEachTextureUnit([&](const Ogre::Material& material, Ogre::Pass& pass, Ogre::TextureUnitState& unit) {
        if (keepOwnRooms.count(material.getName()))
            return;
        for (const Replacement& replacement : replacements) {
            // Units are matched by exact name, so a kind of picture the set does not hold keeps
            // the program's own.
            if (unit.getTextureName() != replacement.generated)
                continue;
            unit.setTextureName(replacement.own, replacement.type);
            // The layers come with a count of 0 and must not write it: the same pass may also read
            // a room picture, whose count would be lost.
            if (replacement.roomCount > 0)
                setIfDeclared(pass, "roomCount", float(replacement.roomCount));
        }
    });
}

// A set put in before gives its place back to the program's own rooms first.
void restoreOwnRooms()
{
    const std::pair<const char*, const char*> names[] = {{cubeTextureName, generatedCubeMapRooms},
                                                         {picturesTextureName, generatedRoomPictures},
                                                         {layersTextureName, generatedRoomLayers}};
    forEachTextureUnit([&](const Ogre::Material&, Ogre::Pass& pass, Ogre::TextureUnitState& unit) {
        for (const auto& [own, generated] : names) {
            if (unit.getTextureName() != own)
                continue;
            // Units are pointed back before the textures are removed below, so that no material
            // still refers to a set's texture by name when it goes.
            unit.setTextureName(generated, unit.getTextureType());
            restoreDefault(pass, "roomCount");
        }
    });
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    for (const auto& [own, generated] : names) {
        // A kind the earlier set did not hold has no texture, and on the first call none of the
        // three exists.
        if (textures.resourceExists(own, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME))
            textures.remove(own, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }
}
}

RoomSetInUse applyRoomSet(const RoomSet& set, const std::set<std::string>& keepOwnRooms)
{
    const std::string& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // This has to come first. Loading a texture under a name still in use would fail, and
    // replaceInMaterials looks for the program's own names, which the units carry again only after
    // this.
    restoreOwnRooms();
    RoomSetInUse inUse;
    std::vector<Replacement> replacements;
    if (!set.cubeMapRooms.empty()) {
        const PackedCube cube = packCubeMapRooms(set.cubeMapRooms);
        // Levels are counted from one room's side, not from the whole face, since a level with
        // less than a texel per room would blend neighbours. In a 4096 face of 4 x 4 rooms, a room
        // of 1024 is down to one texel after 10 halvings, the face only after 12.
        const int levels = roomMipLevels(cube.roomSize);
        textures.loadImage(cubeTextureName, group, cube.faces, Ogre::TEX_TYPE_CUBE_MAP, levels);
        inUse.cubeFaceSize = cube.roomSize;
        inUse.textureBytes += textureBytes(cube.faces.getWidth(), cube.faces.getHeight(), 6, levels);
        replacements.push_back(
            {generatedCubeMapRooms, cubeTextureName, Ogre::TEX_TYPE_CUBE_MAP, int(set.cubeMapRooms.size())});
    }
    if (!set.projectedRooms.empty()) {
        const PackedPictures pictures = packProjectedRooms(set.projectedRooms);
        // The shorter side of a picture is the first to shrink to one texel, so it sets the number
        // of levels.
        const int levels = roomMipLevels(std::min(pictures.pictureWidth, pictures.pictureHeight));
        textures.loadImage(picturesTextureName, group, pictures.atlas, Ogre::TEX_TYPE_2D, levels);
        inUse.pictureWidth = pictures.pictureWidth;
        inUse.pictureHeight = pictures.pictureHeight;
        inUse.textureBytes += textureBytes(pictures.atlas.getWidth(), pictures.atlas.getHeight(), 1, levels);
        replacements.push_back(
            {generatedRoomPictures, picturesTextureName, Ogre::TEX_TYPE_2D, int(set.projectedRooms.size())});
    }
    if (!set.layers.empty()) {
        Ogre::Image generated;
        generated.load(generatedRoomLayers, group);
        // bulkPixelConversion changes the format but not the size, so the target is made with the
        // source's width and height.
        Ogre::Image rgba(Ogre::PF_BYTE_RGBA, generated.getWidth(), generated.getHeight());
        Ogre::PixelUtil::bulkPixelConversion(generated.getPixelBox(), rgba.getPixelBox());
        const Ogre::Image map = packLayers(set.layers, rgba);
        // The packed map is three tiles across: a width of 1536 gives tiles of 512.
        inUse.layerTile = int(map.getWidth()) / 3;
        const int levels = roomMipLevels(inUse.layerTile);
        textures.loadImage(layersTextureName, group, map, Ogre::TEX_TYPE_2D, levels);
        inUse.textureBytes += textureBytes(map.getWidth(), map.getHeight(), 1, levels);
        replacements.push_back({generatedRoomLayers, layersTextureName, Ogre::TEX_TYPE_2D, 0});
    }
    // The materials are changed only once every texture is loaded. If packing or loading throws
    // before this, they still show the program's own rooms, and the next call removes any texture
    // already made.
    replaceInMaterials(replacements, keepOwnRooms);
    return inUse;
}

std::string roomSetSummary(const RoomSet& set, const RoomSetInUse& inUse)
{
    std::ostringstream text;
    text << set.cubeMapRooms.size() << " cube-map " << (set.cubeMapRooms.size() == 1 ? "room" : "rooms");
    // A size stays 0 when the set has no rooms of that kind, and its brackets are then left out.
    if (inUse.cubeFaceSize > 0)
        text << " (faces " << inUse.cubeFaceSize << " x " << inUse.cubeFaceSize << ")";
    text << ", " << set.projectedRooms.size() << " pre-projected " << (set.projectedRooms.size() == 1 ? "room" : "rooms");
    if (inUse.pictureWidth > 0)
        text << " (" << inUse.pictureWidth << " x " << inUse.pictureHeight << ")";
    const RoomLayers& layers = set.layers;
    text << ", layers: ";
    if (layers.empty())
        text << "the program's own";
    else
        text << (layers.curtain ? "curtain, " : "") << (layers.blind ? "blind, " : "") << layers.cutouts.size()
             << (layers.cutouts.size() == 1 ? " cut-out" : " cut-outs") << " (tiles " << inUse.layerTile << " x "
             << inUse.layerTile << ")";
    // Adding half a MiB before the division rounds to the nearest whole one: 1.5 MiB reads as 2,
    // and anything below half a MiB as 0.
    text << "; " << (inUse.textureBytes + (size_t(1) << 19)) / (size_t(1) << 20) << " MiB of textures";
    return text.str();
}
