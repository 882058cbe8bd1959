#include "rooms/RoomSurfaces.h"

#include <Ogre.h>
#include <cmath>

namespace {
// The default light: ambient, and one white light at the box's middle, four fifths up.
const float kDefaultAmbient = 0.4f;
const float kDefaultLight = 0.7f;
const float kDefaultLightHeight = 0.8f;
// A file's own lights are added to this ambient, so no corner they miss is black.
const float kFileLightAmbient = 0.25f;

struct PointLight {
    Ogre::Vector3 position;
    Ogre::Vector3 colour;
};

std::vector<PointLight> roomLights(const RoomModel& room)
{
    std::vector<PointLight> lights;
    for (const FileLight& light : room.model.lights)
        lights.push_back({light.position, light.colour});
    if (lights.empty()) {
        const RoomBox& box = room.box;
        const Ogre::Vector3 at(0.5f * (box.low.x + box.high.x), box.low.y + kDefaultLightHeight * box.size().y,
                               0.5f * (box.low.z + box.high.z));
        lights.push_back({at, Ogre::Vector3(kDefaultLight)});
    }
    return lights;
}

// Lambert from both sides: a room is seen from inside, whichever way its file turned the normals.
Ogre::ColourValue vertexLight(const Ogre::Vector3& position, const Ogre::Vector3& normal, float ambient,
                              const std::vector<PointLight>& lights)
{
    Ogre::Vector3 sum(ambient);
    for (const PointLight& light : lights) {
        Ogre::Vector3 towards = light.position - position;
        if (towards.isZeroLength())
            continue;
        towards.normalise();
        sum += light.colour * std::abs(normal.dotProduct(towards));
    }
    return Ogre::ColourValue(std::min(sum.x, 1.0f), std::min(sum.y, 1.0f), std::min(sum.z, 1.0f));
}

// The picture was decoded from the user's file by the room model's import, never here.
Ogre::TexturePtr loadTexture(const Ogre::Image& image, const std::string& name)
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    if (textures.resourceExists(name, Ogre::RGN_DEFAULT))
        textures.remove(name, Ogre::RGN_DEFAULT);
    return textures.loadImage(name, Ogre::RGN_DEFAULT, image);
}

Ogre::MaterialPtr surfaceMaterial(const std::string& name, const Ogre::Image* texture)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name, Ogre::RGN_DEFAULT))
        materials.remove(name, Ogre::RGN_DEFAULT);
    Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setCullingMode(Ogre::CULL_NONE);
    if (texture && texture->getWidth() > 0) {
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        unit->setTexture(loadTexture(*texture, name + "/Texture"));
        unit->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_DIFFUSE);
    }
    return material;
}
}

std::string roomLightingText(const RoomModel& room)
{
    if (!room.model.lights.empty())
        return std::to_string(room.model.lights.size()) + " light" + (room.model.lights.size() == 1 ? "" : "s") +
               " of the file over ambient " + Ogre::StringConverter::toString(kFileLightAmbient);
    return "no lights in the file: ambient " + Ogre::StringConverter::toString(kDefaultAmbient) +
           " and one light of " + Ogre::StringConverter::toString(kDefaultLight) +
           " at the box's middle, four fifths up";
}

void addRoomSurfaces(Ogre::ManualObject& object, const RoomModel& room, const RoomPlacement& placement,
                     const std::string& materialPrefix)
{
    const BuildingGeometry& g = room.model.geometry;
    const std::vector<PointLight> lights = roomLights(room);
    const float ambient = room.model.lights.empty() ? kDefaultAmbient : kFileLightAmbient;
    const Ogre::Vector3 from = room.box.size();
    const Ogre::Vector3 to = placement.into.size();
    const Ogre::Vector3 scale = to / from;
    auto place = [&](const Ogre::Vector3& p) {
        Ogre::Vector3 q = placement.into.low + (p - room.box.low) * scale;
        if (placement.mirrorX)
            q.x = placement.into.low.x + placement.into.high.x - q.x;
        if (placement.mirrorZ)
            q.z = placement.into.low.z + placement.into.high.z - q.z;
        return q;
    };
    const bool textured = !g.textureCoordinates.empty();
    for (size_t s = 0; s < room.model.surfaces.size(); ++s) {
        const SurfacePart& surface = room.model.surfaces[s];
        if (surface.indexCount == 0)
            continue;
        const Ogre::Image* texture = s < room.textureImages.size() ? &room.textureImages[s] : nullptr;
        const std::string material = materialPrefix + "/Surface" + std::to_string(s);
        surfaceMaterial(material, textured ? texture : nullptr);
        object.begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
        // Each triangle's corners of their own: the section holds only what it draws.
        // Turned over in one axis, a triangle keeps the side it faces by running the other way.
        const bool reversed = placement.mirrorX != placement.mirrorZ;
        for (size_t i = 0; i < surface.indexCount; ++i) {
            const size_t corner = reversed && i % 3 ? i + (i % 3 == 1 ? 1 : -1) : i;
            const std::uint32_t v = g.indices[surface.firstIndex + corner];
            const Ogre::Vector3 normal = g.normals[v].normalisedCopy();
            const Ogre::ColourValue light = vertexLight(g.positions[v], normal, ambient, lights);
            object.position(place(g.positions[v]));
            // Normals in the placed space: the inverse transpose of the stretch, for the labels.
            Ogre::Vector3 placedNormal = normal / scale;
            if (placement.mirrorX)
                placedNormal.x = -placedNormal.x;
            if (placement.mirrorZ)
                placedNormal.z = -placedNormal.z;
            object.normal(placedNormal.normalisedCopy());
            object.colour(light * Ogre::ColourValue(surface.baseColour.x, surface.baseColour.y, surface.baseColour.z));
            if (textured) {
                // The file's images run bottom up, the engine's top down.
                const Ogre::Vector2& uv = g.textureCoordinates[v];
                object.textureCoord(uv.x, 1 - uv.y);
            }
        }
        object.end();
    }
}
