#include <cmath>

#include "meshes/RoundTower.h"
#include "common/RoomGrid.h"
#include "meshes/Shapes.h"

// Buildings whose facades do not lie along the object's axes, each with its facade's own
// frame: u along the facade (continuing round the building), v up, both in object units,
// and the tangent along u. Rooms that follow the facade count their rooms in that frame.
namespace {

// A flat facade piece: corner = origin + a * right + b * up, facade coordinates
// (u + a * |right|, b * |up| + v) for a, b in {0, 1}.
void addFacade(MeshPart& part, const Ogre::Vector3& origin, const Ogre::Vector3& right, const Ogre::Vector3& up,
               float u, float v)
{
    const Ogre::Vector3 normal = right.crossProduct(up).normalisedCopy();
    const Ogre::Vector3 tangent = right.normalisedCopy();
    const auto first = static_cast<uint32_t>(part.vertices.size());
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        MeshVertex vertex;
        vertex.position = origin + c[0] * right + c[1] * up;
        vertex.normal = normal;
        vertex.facade = Ogre::Vector2(u + c[0] * right.length(), v + c[1] * up.length());
        vertex.uv = Ogre::Vector2(vertex.facade.x, -vertex.facade.y);
        vertex.tangent = tangent;
        part.vertices.push_back(vertex);
    }
    for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        part.indices.push_back(first + index);
}

// A flat roof over the outline (counter-clockwise seen from above, as from +z towards +x) as a fan: u along x,
// v along -z (the bitangent of a roof whose tangent is +x).
void addRoofVertex(MeshPart& part, const Ogre::Vector3& p, float height)
{
    MeshVertex vertex;
    vertex.position = Ogre::Vector3(p.x, height, p.z);
    vertex.normal = Ogre::Vector3::UNIT_Y;
    vertex.facade = Ogre::Vector2(p.x, -p.z);
    vertex.uv = Ogre::Vector2(p.x, p.z);
    vertex.tangent = Ogre::Vector3::UNIT_X;
    part.vertices.push_back(vertex);
}

// The outline must be convex.
void addRoof(MeshPart& part, const std::vector<Ogre::Vector3>& outline, float height)
{
    Ogre::Vector3 middle = Ogre::Vector3::ZERO;
    for (const Ogre::Vector3& p : outline)
        middle += p / float(outline.size());
    const auto first = static_cast<uint32_t>(part.vertices.size());
    addRoofVertex(part, middle, height);
    for (const Ogre::Vector3& p : outline)
        addRoofVertex(part, p, height);
    const auto count = static_cast<uint32_t>(outline.size());
    for (uint32_t i = 0; i < count; ++i)
        part.indices.insert(part.indices.end(), {first, first + 1 + i, first + 1 + (i + 1) % count});
}

MeshPart facadePart()
{
    MeshPart part{"BaseWhite", {}, {}};
    part.facadeFrame = true;
    return part;
}

} // namespace

std::vector<MeshPart> makeRoundTower()
{
    using namespace roundTower;
    MeshPart part = facadePart();
    const Ogre::Vector3 up(0, float(height), 0);
    std::vector<Ogre::Vector3> outline;
    for (int i = 0; i < sides; ++i) {
        addFacade(part, corner(i), corner(i + 1) - corner(i), up, float(i * sideWidth), 0);
        outline.push_back(corner(i));
    }
    addRoof(part, outline, float(height));
    return {part};
}

// A block three rooms square and two units high, turned 30 degrees about its vertical
// axis inside its own object space: the object-space grid cuts its rooms diagonally.
std::vector<MeshPart> makeTurnedBlock()
{
    const float side = 3 / float(defaultRoomsPerUnit), height = 2;
    const Ogre::Quaternion turn(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
    const Ogre::Vector3 centre(0.5f, 0, -0.5f);
    auto at = [&](float x, float z) { return centre + turn * Ogre::Vector3(x, 0, z); };
    const float h = side / 2;
    // Corners counter-clockwise seen from above, starting at the front left.
    const Ogre::Vector3 corners[4] = {at(-h, h), at(h, h), at(h, -h), at(-h, -h)};
    MeshPart part = facadePart();
    const Ogre::Vector3 up(0, height, 0);
    for (int i = 0; i < 4; ++i)
        addFacade(part, corners[i], corners[(i + 1) % 4] - corners[i], up, float(i) * side, 0);
    // The roof's frame turns with the block, so its rooms line up with the facades'.
    addFacade(part, corners[0] + up, corners[1] - corners[0], corners[3] - corners[0], 0, 0);
    return {part};
}

// A quarter ring: an outer facade curved round a vertical axis, an inner one facing it,
// flat ends and a roof. Normals and tangents follow the curve vertex by vertex.
std::vector<MeshPart> makeArcBuilding()
{
    const int segments = 32;
    const float outer = 2.5f, inner = 1.6f, height = 1.5f;
    const float first = -0.25f * Ogre::Math::PI, span = 0.5f * Ogre::Math::PI;
    const Ogre::Vector3 centre(0, 0, -2);
    MeshPart part = facadePart();
    auto ring = [&](float radius, bool outward) {
        const auto start = static_cast<uint32_t>(part.vertices.size());
        for (int k = 0; k <= segments; ++k) {
            const float angle = first + span * float(k) / segments;
            const Ogre::Vector3 out(std::sin(angle), 0, std::cos(angle));
            const Ogre::Vector3 along(std::cos(angle), 0, -std::sin(angle));
            // Seen from outside the outer facade runs with the angle, the inner one against it.
            const float u = outward ? radius * (angle - first) : radius * (first + span - angle);
            for (float y : {0.0f, height}) {
                MeshVertex vertex;
                vertex.position = centre + radius * out + Ogre::Vector3(0, y, 0);
                vertex.normal = outward ? out : -out;
                vertex.tangent = outward ? along : -along;
                vertex.facade = Ogre::Vector2(u, y);
                vertex.uv = Ogre::Vector2(u, -y);
                part.vertices.push_back(vertex);
            }
        }
        for (uint32_t k = 0; k < uint32_t(segments); ++k) {
            const uint32_t bottom = start + 2 * k, top = bottom + 1, nextBottom = bottom + 2, nextTop = bottom + 3;
            if (outward)
                part.indices.insert(part.indices.end(), {bottom, nextBottom, nextTop, bottom, nextTop, top});
            else
                part.indices.insert(part.indices.end(), {bottom, nextTop, nextBottom, bottom, top, nextTop});
        }
    };
    ring(outer, true);
    ring(inner, false);
    const Ogre::Vector3 up(0, height, 0);
    auto point = [&](float radius, float angle) {
        return centre + radius * Ogre::Vector3(std::sin(angle), 0, std::cos(angle));
    };
    // The two flat ends, seen from outside: from the inner edge to the outer at the first
    // angle, from the outer to the inner at the last.
    addFacade(part, point(inner, first), point(outer, first) - point(inner, first), up, 0, 0);
    addFacade(part, point(outer, first + span), point(inner, first + span) - point(outer, first + span), up, 0, 0);
    // The roof is not convex: a strip between the two curves.
    const auto roof = static_cast<uint32_t>(part.vertices.size());
    for (int k = 0; k <= segments; ++k) {
        addRoofVertex(part, point(outer, first + span * float(k) / segments), height);
        addRoofVertex(part, point(inner, first + span * float(k) / segments), height);
    }
    for (uint32_t k = 0; k < uint32_t(segments); ++k) {
        const uint32_t o = roof + 2 * k, i = o + 1, nextO = o + 2, nextI = o + 3;
        part.indices.insert(part.indices.end(), {o, nextO, nextI, o, nextI, i});
    }
    return {part};
}
