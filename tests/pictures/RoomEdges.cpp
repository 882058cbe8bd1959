#include "RoomEdges.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "meshes/RoundTower.h"

namespace {

const char* const kAtlas = "room_surfaces_256.png";

Ogre::RenderTexture* largeTarget(MaterialRenderer& renderer, int factor)
{
    // The factor is part of the name because offscreenTarget() finds a target by name alone; each
    // factor needs a target of its own size.
    return offscreenTarget(renderer, "RoomEdges/Target" + std::to_string(factor), renderer.target->getWidth() * factor,
                           renderer.target->getHeight() * factor, Ogre::PF_BYTE_RGBA);
}

Ogre::Image renderLarge(MaterialRenderer& renderer, int factor)
{
    Ogre::RenderTexture* target = largeTarget(renderer, factor);
    // The target is not updated automatically, so without this call the copy below would read an
    // earlier picture.
    target->update();
    Ogre::Image image(Ogre::PF_BYTE_RGB, target->getWidth(), target->getHeight());
    target->copyContentsToMemory(Ogre::Box(0, 0, image.getWidth(), image.getHeight()), image.getPixelBox());
    return image;
}

// Solid tiles, without mip levels, so the mask does not depend on how a level is chosen.
void makeAtlas(const std::string& name, bool black)
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // An atlas already made is kept whatever black says, so the two kinds need different names.
    if (textures.resourceExists(name, Ogre::RGN_DEFAULT))
        return;
    const size_t tile = 64;
    Ogre::Image image(Ogre::PF_BYTE_RGB, 3 * tile, tile);
    for (size_t y = 0; y < tile; ++y)
        for (size_t x = 0; x < 3 * tile; ++x) {
            // x / tile is both the tile and the channel it lights: x = 130 gives 130 / 64 = 2,
            // blue.
            Ogre::ColourValue colour(0, 0, 0);
            if (!black)
                colour[x / tile] = 1.0f;  // wall red, floor green, ceiling blue
            image.setColourAt(colour, x, y, 0);
        }
    textures.loadImage(name, Ogre::RGN_DEFAULT, image, Ogre::TEX_TYPE_2D, 0);
}

std::string withAtlas(const std::string& material, const std::string& atlas)
{
    const std::string name = material + "/" + atlas;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name, Ogre::RGN_DEFAULT))
        return name;
    // The work is done on a copy, so the material itself goes on reading its own atlas. It must
    // already be known to the manager.
    Ogre::MaterialPtr copy = materials.getByName(material)->clone(name);
    bool replaced = false;
    for (Ogre::Technique* technique : copy->getTechniques())
        for (Ogre::Pass* pass : technique->getPasses())
            for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
                if (unit->getTextureName() == kAtlas) {
                    unit->setTextureName(atlas);
                    replaced = true;
                }
    // With no unit replaced, the coloured and the black render would be alike and their difference
    // would hold no rooms.
    if (!replaced)
        throw std::runtime_error(material + " does not read " + kAtlas);
    copy->load();
    return name;
}

}  // namespace

void lookAtRoundTower(MaterialRenderer& renderer, float fromWall)
{
    const float corner = float(roundTower::centre.z + roundTower::radius());
    // Eye and target share one height, so the view is level; the step in x from 1.06 to 1.0 turns
    // it slightly aside.
    lookAt(renderer, Ogre::Vector3(1.06f, 1.06f, corner + fromWall), Ogre::Vector3(1.0f, 1.06f, -1.0f));
}

void useFullMipChains()
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // Gathered first, so that nothing is unloaded or loaded while the manager's own map is being
    // walked.
    std::vector<Ogre::TexturePtr> loaded;
    for (auto it = textures.getResourceIterator(); it.hasMoreElements();)
        loaded.push_back(std::static_pointer_cast<Ogre::Texture>(it.getNext()));
    for (const Ogre::TexturePtr& texture : loaded) {
        // Passed over are textures filled by code or drawn into, whose content no file could give
        // back, and those made without mip levels.
        if (!texture->isLoaded() || texture->isManuallyLoaded() || texture->getNumMipmaps() == 0 ||
            (texture->getUsage() & Ogre::TU_RENDERTARGET))
            continue;
        texture->unload();
        // The number of levels takes effect when a texture is loaded, so it is set between
        // unload() and load().
        texture->setNumMipmaps(Ogre::MIP_UNLIMITED);
        texture->load();
    }
}

Ogre::Image renderSupersampled(MaterialRenderer& renderer, int factor)
{
    const Ogre::Image large = renderLarge(renderer, factor);
    const size_t width = renderer.target->getWidth(), height = renderer.target->getHeight();
    Ogre::Image image(Ogre::PF_BYTE_RGB, width, height);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            // Alpha starts at 0 as well, since the default of 1 would be added to the sum. With
            // factor 4, pixel (2, 1) is the mean of the 16 samples at x 8 to 11 and y 4 to 7.
            Ogre::ColourValue sum(0, 0, 0, 0);
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    sum += large.getColourAt(x * factor + i, y * factor + j, 0);
            image.setColourAt(sum / float(factor * factor), x, y, 0);
        }
    return image;
}

PixelMask roomEdges(MaterialRenderer& renderer, const std::string& material, int factor)
{
    makeAtlas("RoomEdges/Colours", false);
    makeAtlas("RoomEdges/Black", true);
    // Remembered from the first sub-entity and set again on the whole entity once both renders are
    // done.
    const std::string own = renderer.entity->getSubEntity(0)->getMaterialName();
    renderer.entity->setMaterialName(withAtlas(material, "RoomEdges/Colours"));
    const Ogre::Image coloured = renderLarge(renderer, factor);
    renderer.entity->setMaterialName(withAtlas(material, "RoomEdges/Black"));
    const Ogre::Image black = renderLarge(renderer, factor);
    renderer.entity->setMaterialName(own);

    const size_t width = coloured.getWidth(), height = coloured.getHeight();
    // What the rooms add: the kind of plane (the strongest channel) and its brightness.
    std::vector<int> kind(width * height, -1);
    std::vector<float> light(width * height, 0.0f);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            // Whatever does not depend on the atlas is the same in both renders and cancels out
            // here.
            const Ogre::ColourValue room = coloured.getColourAt(x, y, 0) - black.getColourAt(x, y, 0);
            const int strongest = int(std::max_element(room.ptr(), room.ptr() + 3) - room.ptr());
            if (room[strongest] > 0.05f) {
                kind[y * width + x] = strongest;
                // Logarithms turn a ratio of brightness into a difference, so one limit serves
                // bright and dim rooms. The limit of 0.07 below is a ratio of about 1.07: 0.50
                // beside 0.54 is a step (0.077), 0.50 beside 0.53 is not (0.058).
                light[y * width + x] = std::log(room[strongest]);
            }
        }
    // Where the facade's window border fades over a few samples the rooms' brightness falls
    // smoothly to nothing: only rooms seen in the clear (more than a fifth of full colour)
    // count, for a brightness step and as a marked pixel's samples.
    const float clear = std::log(0.2f);
    auto clearRoom = [&](size_t at) { return kind[at] >= 0 && light[at] > clear; };
    // A change of kind counts even in dim samples, a change of brightness only between two clear
    // ones. A sample without a room (kind -1) makes no edge with its neighbours.
    auto edgeBetween = [&](size_t a, size_t b) {
        return kind[a] >= 0 && kind[b] >= 0 &&
               (kind[a] != kind[b] || (clearRoom(a) && clearRoom(b) && std::fabs(light[a] - light[b]) > 0.07f));
    };
    const size_t w = width / size_t(factor), h = height / size_t(factor);
    PixelMask edge(w, h), allRoom(w, h);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            bool found = false, room = true;
            for (size_t j = y * factor; j < (y + 1) * factor; ++j)
                for (size_t i = x * factor; i < (x + 1) * factor; ++i) {
                    const size_t at = j * width + i;
                    room = room && clearRoom(at);
                    // Looking right and down compares each pair of neighbours once. The last
                    // sample of a block reaches into the next pixel: with factor 4, a step between
                    // samples 11 and 12 marks pixel 2 and not pixel 3, which the widening below
                    // brings in.
                    found = found || (i + 1 < width && edgeBetween(at, at + 1)) ||
                            (j + 1 < height && edgeBetween(at, at + width));
                }
            edge.set[y * w + x] = found;
            allRoom.set[y * w + x] = room;
        }
    // The pixels beside an edge too: they share a 2 x 2 quad with it.
    PixelMask marked(w, h);
    // The outermost rows and columns are left out, as their 3 x 3 surroundings would reach beyond
    // the mask.
    for (size_t y = 1; y + 1 < h; ++y)
        for (size_t x = 1; x + 1 < w; ++x) {
            bool near = false, inside = true;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    near = near || edge.at(x + i, y + j);
                    inside = inside && allRoom.at(x + i, y + j);
                }
            // One sample in the surrounding nine pixels that is not clearly a room is enough to
            // drop the pixel, even with an edge beside it.
            marked.set[y * w + x] = near && inside;
        }
    return marked;
}

EdgeError edgeError(const Ogre::Image& rendered, const Ogre::Image& reference, const PixelMask& edges)
{
    EdgeError error;
    double sum = 0;
    size_t dashes = 0;
    // The mask sets the range, so both pictures must be at least as large as it is.
    for (size_t y = 0; y < edges.height; ++y)
        for (size_t x = 0; x < edges.width; ++x) {
            if (!edges.at(x, y))
                continue;
            const Ogre::ColourValue d = rendered.getColourAt(x, y, 0) - reference.getColourAt(x, y, 0);
            // Differences of 0.2 in red and 0.1 in green give a step of 51, which counts as a dash
            // because it is above kDashStep.
            const double step = 255.0 * std::max({std::fabs(d.r), std::fabs(d.g), std::fabs(d.b)});
            sum += step;
            dashes += step > kDashStep;
            ++error.pixels;
        }
    // An empty mask leaves both figures at 0, which reads like a perfect match; pixels tells the
    // two apart.
    if (error.pixels) {
        error.meanError = sum / double(error.pixels);
        error.dashShare = double(dashes) / double(error.pixels);
    }
    return error;
}

Ogre::Image edgeErrorImage(const Ogre::Image& rendered, const Ogre::Image& reference, const PixelMask& edges)
{
    Ogre::Image image(Ogre::PF_BYTE_RGB, rendered.getWidth(), rendered.getHeight());
    for (size_t y = 0; y < edges.height; ++y)
        for (size_t x = 0; x < edges.width; ++x) {
            Ogre::ColourValue colour = rendered.getColourAt(x, y, 0);
            if (edges.at(x, y)) {
                const Ogre::ColourValue d = colour - reference.getColourAt(x, y, 0);
                const float step = 255.0f * std::max({std::fabs(d.r), std::fabs(d.g), std::fabs(d.b)});
                // The yellow is mixed with 0.4 of the picture, so the room still shows through: a
                // grey of 0.5 becomes (0.8, 0.8, 0.2).
                colour = step > kDashStep ? Ogre::ColourValue(1, 0, 0) : Ogre::ColourValue(1, 1, 0) * 0.6f + colour * 0.4f;
            }
            image.setColourAt(colour, x, y, 0);
        }
    return image;
}

bool readsRoomAtlas(const std::string& material)
{
    Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(material);
    // An unknown material gives false rather than an error.
    if (!found)
        return false;
    for (Ogre::Technique* technique : found->getTechniques())
        for (Ogre::Pass* pass : technique->getPasses())
            for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
                if (unit->getTextureName() == kAtlas)
                    return true;
    return false;
}

Ogre::RenderTexture* offscreenTarget(MaterialRenderer& renderer, const std::string& name, unsigned width,
                                     unsigned height, Ogre::PixelFormat format)
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // A target found by name is returned as it is, without a look at the size or format asked for,
    // so a name must stand for one size and format.
    if (Ogre::TexturePtr existing = textures.getByName(name, Ogre::RGN_DEFAULT))
        return existing->getBuffer()->getRenderTarget();
    const Ogre::TexturePtr texture = textures.createManual(name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, width, height,
                                                           0, format, Ogre::TU_RENDERTARGET);
    Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
    target->setAutoUpdated(false);
    // The viewport shares the renderer's camera, so moving that camera changes what the next
    // update() draws here. The background colour is copied once and does not follow later changes.
    Ogre::Viewport* viewport = target->addViewport(renderer.camera);
    viewport->setBackgroundColour(renderer.viewport->getBackgroundColour());
    viewport->setOverlaysEnabled(false);
    return target;
}
