#pragma once

#include <OgreVector.h>
#include <cstdint>
#include <string>
#include <vector>

struct MeshVertex {
    Ogre::Vector3 position;
    Ogre::Vector3 normal;
    Ogre::Vector2 uv;
    // The facade's own frame, written only for a part with facadeFrame: u along the
    // facade and v up it in object units (texture coordinates 1), and the unit tangent along u.
    Ogre::Vector2 facade = Ogre::Vector2::ZERO;
    Ogre::Vector3 tangent = Ogre::Vector3::ZERO;
};

// One submesh: its material name, its vertices and its triangle list.
struct MeshPart {
    std::string material;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    // Whether the vertices carry facade coordinates and tangents (rooms that follow the facade).
    bool facadeFrame = false;
};

// A flat rectangle seen from its front: corner = origin + a * right + b * up for a, b in
// {0, 1}, texture coordinate = uvOrigin + a * uvRight + b * uvUp. The normal is
// right x up, so the two triangles run counter-clockwise when seen from the front.
struct Rectangle {
    Ogre::Vector3 origin;
    Ogre::Vector3 right;
    Ogre::Vector3 up;
    Ogre::Vector2 uvOrigin;
    Ogre::Vector2 uvRight;
    Ogre::Vector2 uvUp;
};

void addRectangle(MeshPart& part, const Rectangle& rectangle);

// A face whose texture spans it once: u left to right, v from 1 at the bottom to 0 at
// the top, both in object units (so a taller face repeats the texture vertically).
Rectangle faceInUnits(const Ogre::Vector3& bottomLeft, const Ogre::Vector3& right, const Ogre::Vector3& up);

// The six outward faces of the box from low to high, textured in object units.
void addBox(MeshPart& part, const Ogre::Vector3& low, const Ogre::Vector3& high, bool withBottom);
