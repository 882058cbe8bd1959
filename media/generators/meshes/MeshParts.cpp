/*
 * Appends flat faces to a part's vertex and index lists. A box is split into rectangles, each
 * rectangle takes its texture span from its edge lengths, and each ends as four vertices and two
 * triangles. Existing geometry stays, so one part can collect many shapes.
 */
#include "meshes/MeshParts.h"

void addRectangle(MeshPart& part, const Rectangle& rectangle)
{
    const Ogre::Vector3 normal = rectangle.right.crossProduct(rectangle.up).normalisedCopy();
    // Must be read before the vertices are pushed, since indices count from the part's start: the
    // second rectangle of a part has first = 4 and gives 4, 5, 6, 4, 6, 7.
    const auto first = static_cast<uint32_t>(part.vertices.size());
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners) {
        MeshVertex vertex;
        vertex.position = rectangle.origin + corner[0] * rectangle.right + corner[1] * rectangle.up;
        vertex.normal = normal;
        vertex.uv = rectangle.uvOrigin + corner[0] * rectangle.uvRight + corner[1] * rectangle.uvUp;
        part.vertices.push_back(vertex);
    }
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t index : triangles)
        part.indices.push_back(first + index);
}

Rectangle faceInUnits(const Ogre::Vector3& bottomLeft, const Ogre::Vector3& right, const Ogre::Vector3& up)
{
    const float width = right.length();
    const float height = up.length();
    // With height 3, v runs from 1 down to -2, three repeats.
    return {bottomLeft, right, up, Ogre::Vector2(0, 1), Ogre::Vector2(width, 0), Ogre::Vector2(0, -height)};
}

void addBox(MeshPart& part, const Ogre::Vector3& low, const Ogre::Vector3& high, bool withBottom)
{
    const Ogre::Vector3 size = high - low;
    const Ogre::Vector3 x(size.x, 0, 0);
    const Ogre::Vector3 y(0, size.y, 0);
    const Ogre::Vector3 z(0, 0, size.z);
    // Each face is given by its bottom-left corner as seen from outside.
    addRectangle(part, faceInUnits(Ogre::Vector3(low.x, low.y, high.z), x, y));   // front, +z
    // The right edge flips to -x so that right x up points to -z, out of the box.
    addRectangle(part, faceInUnits(Ogre::Vector3(high.x, low.y, low.z), -x, y));  // back, -z
    addRectangle(part, faceInUnits(Ogre::Vector3(high.x, low.y, high.z), -z, y)); // right, +x
    addRectangle(part, faceInUnits(Ogre::Vector3(low.x, low.y, low.z), z, y));    // left, -x
    addRectangle(part, faceInUnits(Ogre::Vector3(low.x, high.y, high.z), x, -z)); // top, +y
    if (withBottom)
        addRectangle(part, faceInUnits(Ogre::Vector3(low.x, low.y, low.z), x, z)); // bottom, -y
}
