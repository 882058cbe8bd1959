/*
 * Builds a cylinder and a sphere as triangle lists, each in a single submesh with positions,
 * outward normals and texture coordinates. Both walk a circle in fixed steps through one helper
 * and store its first point again at the end, so u can reach 1 there instead of jumping back to 0.
 * Indices count from the start of the part's vertex list, and triangles run counter-clockwise seen
 * from outside. The cylinder stands on y = 0 and is 1 high, while the sphere is centred on the
 * origin.
 */
#include <cmath>

#include "meshes/Shapes.h"

namespace {

const int cylinderSegments = 32;
const int sphereSegments = 32;
const int sphereRings = 16;
const float radius = 0.5f;

// The angle runs from +z towards +x, so u grows to the right seen from outside.
Ogre::Vector3 around(float angle)
{
    return Ogre::Vector3(std::sin(angle), 0, std::cos(angle));
}

// Appends a fan with its own vertices, since the rim needs a vertical normal where the side wall
// has a horizontal one.
void addCap(MeshPart& part, float height, bool facingUp)
{
    const float side = facingUp ? 1.0f : -1.0f;
    // Must be read before the pushes below: it is the index of the fan's hub, and the rim starts
    // one after it.
    const auto centre = static_cast<uint32_t>(part.vertices.size());
    // Seen from above, u grows with x and v with z; from below v grows with -z.
    part.vertices.push_back({Ogre::Vector3(0, height, 0), Ogre::Vector3(0, side, 0), Ogre::Vector2(0.5f, 0.5f)});
    for (int i = 0; i <= cylinderSegments; ++i) {
        const Ogre::Vector3 p = radius * around(2 * Ogre::Math::PI * i / cylinderSegments);
        part.vertices.push_back(
            {Ogre::Vector3(p.x, height, p.z), Ogre::Vector3(0, side, 0), Ogre::Vector2(0.5f + p.x, 0.5f + side * p.z)});
    }
    for (int i = 0; i < cylinderSegments; ++i) {
        const uint32_t a = centre + 1 + i;
        const uint32_t b = a + 1;
        // From below, a and b appear in the opposite order, so they are swapped to keep the front
        // face outward.
        part.indices.insert(part.indices.end(), {centre, facingUp ? a : b, facingUp ? b : a});
    }
}

} // namespace

std::vector<MeshPart> makeCylinder()
{
    MeshPart part{"BaseWhite", {}, {}};
    for (int i = 0; i <= cylinderSegments; ++i) {
        const float u = float(i) / cylinderSegments;
        const Ogre::Vector3 normal = around(2 * Ogre::Math::PI * u);
        part.vertices.push_back({radius * normal, normal, Ogre::Vector2(u, 1)});
        part.vertices.push_back({radius * normal + Ogre::Vector3(0, 1, 0), normal, Ogre::Vector2(u, 0)});
    }
    for (uint32_t i = 0; i < uint32_t(cylinderSegments); ++i) {
        // Vertices were pushed in bottom, top pairs, so column i starts at 2 * i; column 31 uses
        // 62 to 65, the last being the repeated seam.
        const uint32_t bottomLeft = 2 * i, topLeft = 2 * i + 1, bottomRight = 2 * i + 2, topRight = 2 * i + 3;
        part.indices.insert(part.indices.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
    }
    addCap(part, 1, true);
    addCap(part, 0, false);
    return {part};
}

std::vector<MeshPart> makeSphere()
{
    MeshPart part{"BaseWhite", {}, {}};
    const uint32_t columns = sphereSegments + 1;
    for (int ring = 0; ring <= sphereRings; ++ring) {
        const float v = float(ring) / sphereRings;
        const float polar = Ogre::Math::PI * v;
        for (int i = 0; i <= sphereSegments; ++i) {
            const float u = float(i) / sphereSegments;
            const Ogre::Vector3 flat = around(2 * Ogre::Math::PI * u);
            const Ogre::Vector3 normal(std::sin(polar) * flat.x, std::cos(polar), std::sin(polar) * flat.z);
            part.vertices.push_back({radius * normal, normal, Ogre::Vector2(u, v)});
        }
    }
    for (uint32_t ring = 0; ring < uint32_t(sphereRings); ++ring) {
        for (uint32_t i = 0; i < uint32_t(sphereSegments); ++i) {
            const uint32_t topLeft = ring * columns + i, topRight = topLeft + 1;
            const uint32_t bottomLeft = topLeft + columns, bottomRight = bottomLeft + 1;
            // The rows at the poles have one corner collapsed: only one triangle there.
            if (ring != uint32_t(sphereRings) - 1)
                part.indices.insert(part.indices.end(), {bottomLeft, bottomRight, topRight});
            // At ring 0 topLeft and topRight are both the upper pole, so this triangle would have
            // no area.
            if (ring != 0)
                part.indices.insert(part.indices.end(), {bottomLeft, topRight, topLeft});
        }
    }
    return {part};
}
