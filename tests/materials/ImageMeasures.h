#pragma once

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <vector>

// Properties of rendered images that the material tests compare.

float luminance(const Ogre::Image& image, size_t x, size_t y);

// Mean absolute difference per channel, 0..1.
float meanDifference(const Ogre::Image& a, const Ogre::Image& b);

// Pixels whose luminance differs from the right or lower neighbour by more than step.
int edgePixels(const Ogre::Image& image, float step);

struct Mask {
    std::vector<bool> set;
    size_t width = 0;
    size_t count = 0;
};

// Pixels where a and b differ in luminance by more than step.
Mask differenceMask(const Ogre::Image& a, const Ogre::Image& b, float step);

// Mean x of the set pixels.
float centroidX(const Mask& mask);

// Share of the mask's pixels where a is brighter than b by more than step (luminance).
float shareBrighter(const Ogre::Image& a, const Ogre::Image& b, const Mask& within, float step);

// Share of the mask's pixels where probe matches like within step (luminance).
float shareAlike(const Ogre::Image& probe, const Ogre::Image& like, const Mask& within, float step);
