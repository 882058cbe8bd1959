#pragma once

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <cstdint>
#include <vector>

// How far a render is from its reference: pixels whose largest channel difference
// exceeds a step count as differing.
struct PictureDifference {
    double differingShare = 0;  // of all pixels
    int largestStep = 0;        // 0..255
    Ogre::Image image;          // differing pixels red over the dimmed reference
};

PictureDifference comparePictures(const Ogre::Image& reference, const Ogre::Image& rendered, int step);

// One bit per pixel.
struct PixelMask {
    size_t width = 0;
    size_t height = 0;
    std::vector<uint8_t> set;

    PixelMask(size_t width, size_t height) : width(width), height(height), set(width * height) {}
    bool at(size_t x, size_t y) const { return set[y * width + x] != 0; }
    size_t count() const;
};

// Pixels whose luminance differs from the right or lower neighbour's by a ratio of more
// than e^step (about 1 + step for small steps), so an edge does not depend on the light.
PixelMask luminanceEdges(const Ogre::Image& image, float step);

// Pixels of a label render that show a room surface (not the black facade, not the
// background), at least margin pixels away from anything else: the rooms seen through
// the windows without the window borders.
PixelMask roomRegion(const Ogre::Image& labels, int margin);

// Room pixels of a label render with the facade all around them: something behind the
// facade showing through a crack rather than a window.
size_t strayRoomPixels(const Ogre::Image& labels);

// Share of the edge pixels of from inside region that have an edge pixel of to within
// one pixel (the 3 x 3 neighbourhood).
double edgeAgreement(const PixelMask& from, const PixelMask& to, const PixelMask& region);

// |a - b| per channel, scaled by gain.
Ogre::Image differenceImage(const Ogre::Image& a, const Ogre::Image& b, float gain);

// Edges of a in red, of b in green (both: yellow), over the region in dark grey.
Ogre::Image edgeOverlay(const PixelMask& a, const PixelMask& b, const PixelMask& region);
