#pragma once

#include <OgreImage.h>
#include <algorithm>
#include <array>
#include <cmath>

// Room maps whose surfaces tell apart by colour, for the checks of what the room forms draw:
// one colour per cube face, and which of them a rendered pixel shows.

using Colour = std::array<float, 3>;

// In OGRE's (and GL's) face order: +x, -x, +y, -y, +z, -z.
inline const Colour kFaceColours[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};

// The face colour a pixel shows through the glass (a little of the sky mixed in), or -1 for
// the facade, the frames and anything between two faces.
inline int faceSeen(const Ogre::Image& image, size_t x, size_t y)
{
    const Ogre::ColourValue c = image.getColourAt(x, y, 0);
    int nearest = -1;
    float nearestDistance = 0.2f;
    for (int face = 0; face < 6; ++face) {
        const Colour& f = kFaceColours[face];
        const float distance = std::max({std::fabs(c.r - 0.88f * f[0] - 0.06f), std::fabs(c.g - 0.88f * f[1] - 0.06f),
                                         std::fabs(c.b - 0.88f * f[2] - 0.06f)});
        if (distance < nearestDistance) {
            nearest = face;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Two renders compared where both show a face colour: how many such pixels there are, how
// many of them show different faces, and how often each face shows in the second. Where a
// mark's edge blends two colours neither counts.
struct MarkComparison {
    std::array<size_t, 6> marks{};
    size_t bothMarked = 0;
    size_t different = 0;
};

inline MarkComparison compareMarks(const Ogre::Image& first, const Ogre::Image& second)
{
    MarkComparison comparison;
    for (size_t y = 0; y < first.getHeight(); ++y) {
        for (size_t x = 0; x < first.getWidth(); ++x) {
            const int a = faceSeen(first, x, y), b = faceSeen(second, x, y);
            if (a < 0 || b < 0)
                continue;
            ++comparison.marks[size_t(b)];
            ++comparison.bothMarked;
            comparison.different += a != b;
        }
    }
    return comparison;
}
