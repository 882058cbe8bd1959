#include "FixtureRoom.h"

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreVector.h>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

const Ogre::Vector3 kRoomSize(4, 3, 5);
// The marks stand this far in front of their surface, in the room's units.
const float kMarkOffset = 0.001f;

// A rectangle on a surface, in its own coordinates (0..1 along u and v).
struct Mark {
    float u0, v0, u1, v1;
    bool dark;
};

// A surface seen from inside: origin + u * along + v * up, facing inwards.
struct Surface {
    const char* name;
    Ogre::Vector3 origin, along, up;
    Ogre::Vector3 colour;
    std::vector<Mark> marks;
};

std::vector<Surface> surfaces()
{
    const float w = kRoomSize.x, h = kRoomSize.y, d = kRoomSize.z;
    const Ogre::Vector3 x(w, 0, 0), y(0, h, 0), z(0, 0, d);
    // Opposite surfaces share a brightness and neighbours differ by twice or more, so every
    // edge between two surfaces is a step in luminance, as the measures want.
    return {
        {"floor", Ogre::Vector3(0, 0, d), x, -z, Ogre::Vector3(0.30f, 0.16f, 0.08f),
         {{0.08f, 0.12f, 0.38f, 0.30f, false}, {0.62f, 0.55f, 0.90f, 0.92f, false}}},
        {"ceiling", Ogre::Vector3(0, h, 0), x, z, Ogre::Vector3(0.16f, 0.18f, 0.24f),
         {{0.15f, 0.60f, 0.30f, 0.88f, false}, {0.55f, 0.10f, 0.85f, 0.25f, false}}},
        {"left", Ogre::Vector3(0, 0, d), -z, y, Ogre::Vector3(0.20f, 0.42f, 0.80f),
         {{0.10f, 0.55f, 0.35f, 0.85f, false}, {0.60f, 0.10f, 0.75f, 0.45f, true}, {0.80f, 0.70f, 0.92f, 0.78f, false}}},
        {"right", Ogre::Vector3(w, 0, 0), z, y, Ogre::Vector3(0.62f, 0.36f, 0.20f),
         {{0.12f, 0.15f, 0.30f, 0.62f, true}, {0.55f, 0.70f, 0.90f, 0.86f, false}}},
        {"back", Ogre::Vector3(0, 0, 0), x, y, Ogre::Vector3(0.95f, 0.85f, 0.60f),
         {{0.08f, 0.58f, 0.40f, 0.88f, true}, {0.62f, 0.12f, 0.92f, 0.30f, true}, {0.50f, 0.45f, 0.56f, 0.95f, true}}},
        {"front", Ogre::Vector3(w, 0, d), -x, y, Ogre::Vector3(0.80f, 0.90f, 0.75f),
         {{0.10f, 0.10f, 0.45f, 0.30f, true}, {0.70f, 0.50f, 0.85f, 0.90f, true}}},
    };
}

struct ObjWriter {
    std::ofstream obj, mtl;
    int vertices = 0;

    void material(const std::string& name, const Ogre::Vector3& colour, const std::string& texture = "")
    {
        mtl << "newmtl " << name << "\nKd " << colour.x << " " << colour.y << " " << colour.z << "\n";
        if (!texture.empty())
            mtl << "map_Kd " << texture << "\n";
    }

    // A quad facing along normal, its corners counter-clockwise as seen from that side.
    void quad(const std::string& material, const Ogre::Vector3& origin, const Ogre::Vector3& along,
              const Ogre::Vector3& up)
    {
        const Ogre::Vector3 normal = along.crossProduct(up).normalisedCopy();
        obj << "usemtl " << material << "\n";
        for (const Ogre::Vector3& p : {origin, origin + along, origin + along + up, origin + up})
            obj << "v " << p.x << " " << p.y << " " << p.z << "\n";
        obj << "vn " << normal.x << " " << normal.y << " " << normal.z << "\n";
        for (const char* uv : {"0 0", "1 0", "1 1", "0 1"})
            obj << "vt " << uv << "\n";
        const int n = vertices;
        obj << "f";
        for (int c = 1; c <= 4; ++c)
            obj << " " << n + c << "/" << n + c << "/" << n / 4 + 1;
        obj << "\n";
        vertices += 4;
    }

    // An upright box standing on the floor: its four sides and its top.
    void block(const std::string& material, const Ogre::Vector3& low, const Ogre::Vector3& high)
    {
        const Ogre::Vector3 size = high - low;
        const Ogre::Vector3 x(size.x, 0, 0), y(0, size.y, 0), z(0, 0, size.z);
        quad(material, low + z, x, y);
        quad(material, low + x, -x, y);
        quad(material, low, z, y);
        quad(material, low + x + z, -z, y);
        quad(material, low + y + z, x, -z);
    }
};

// The table's texture: boards in two browns, 8 x 8 texels, so the bake's base-colour
// textures are drawn too.
void writeBoards(const std::string& path)
{
    Ogre::Image boards(Ogre::PF_BYTE_RGB, 8, 8);
    for (size_t y = 0; y < 8; ++y)
        for (size_t x = 0; x < 8; ++x)
            boards.setColourAt(x / 2 % 2 ? Ogre::ColourValue(0.45f, 0.28f, 0.15f) : Ogre::ColourValue(0.25f, 0.14f, 0.07f),
                               x, y, 0);
    boards.save(path);
}

std::string write(const std::string& folder, const std::string& name, bool furnished)
{
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".obj";
    ObjWriter writer{std::ofstream(path), std::ofstream(folder + "/" + name + ".mtl"), 0};
    writer.obj << "mtllib " << name << ".mtl\n";
    const Ogre::Vector3 dark(0.07f, 0.07f, 0.09f), light(0.98f, 0.98f, 0.95f);
    writer.material("mark_dark", dark);
    writer.material("mark_light", light);
    for (const Surface& surface : surfaces()) {
        writer.material(surface.name, surface.colour);
        // The surface's normal faces into the room when along x up does.
        const Ogre::Vector3 inwards = surface.along.crossProduct(surface.up).normalisedCopy();
        writer.quad(surface.name, surface.origin, surface.along, surface.up);
        for (const Mark& mark : surface.marks)
            writer.quad(mark.dark ? "mark_dark" : "mark_light",
                        surface.origin + inwards * kMarkOffset + surface.along * mark.u0 + surface.up * mark.v0,
                        surface.along * (mark.u1 - mark.u0), surface.up * (mark.v1 - mark.v0));
    }
    if (furnished) {
        writeBoards(folder + "/boards.png");
        writer.material("table", Ogre::Vector3(1, 1, 1), "boards.png");
        writer.material("cupboard", Ogre::Vector3(0.9f, 0.92f, 0.95f));
        writer.block("table", Ogre::Vector3(1.2f, 0, 1.5f), Ogre::Vector3(2.6f, 0.8f, 2.6f));
        writer.block("cupboard", Ogre::Vector3(3.2f, 0, 0.2f), Ogre::Vector3(3.9f, 2.1f, 1.4f));
    }
    return path;
}
}  // namespace

std::string writeFixtureRoom(const std::string& folder)
{
    return write(folder, "fixture", false);
}

std::string writeFurnishedFixtureRoom(const std::string& folder)
{
    return write(folder, "furnished", true);
}
