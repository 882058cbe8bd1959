/*
 * Reduces rendered images to single numbers or pixel masks that tests can hold against thresholds.
 * Apart from meanDifference, which works on colour channels, the image comparisons rest on
 * luminance. differenceMask picks out the pixels of interest, and the share functions and
 * centroidX then measure within that mask. Images used together must have the same size, as one
 * set of coordinates indexes them all.
 */
#include "ImageMeasures.h"

#include <cmath>

float luminance(const Ogre::Image& image, size_t x, size_t y)
{
    const Ogre::ColourValue c = image.getColourAt(x, y, 0);
    // The weights sum to 1, so a grey of 0.5 stays 0.5; alpha plays no part.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

float meanDifference(const Ogre::Image& a, const Ogre::Image& b)
{
    double sum = 0;
    for (size_t y = 0; y < a.getHeight(); ++y) {
        for (size_t x = 0; x < a.getWidth(); ++x) {
            const Ogre::ColourValue ca = a.getColourAt(x, y, 0);
            const Ogre::ColourValue cb = b.getColourAt(x, y, 0);
            sum += std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b);
        }
    }
    // Averages over three channels per pixel: in a 2 x 1 image, one red value off by 0.6 gives 0.6
    // / 6 = 0.1.
    return float(sum / (3.0 * a.getWidth() * a.getHeight()));
}

int edgePixels(const Ogre::Image& image, float step)
{
    int edges = 0;
    // Stops one short of the last row and column so both neighbours exist. A pixel counts once
    // even when both differ, so 320 x 240 yields at most 319 * 239 edges.
    for (size_t y = 0; y + 1 < image.getHeight(); ++y) {
        for (size_t x = 0; x + 1 < image.getWidth(); ++x) {
            const float here = luminance(image, x, y);
            if (std::fabs(here - luminance(image, x + 1, y)) > step || std::fabs(here - luminance(image, x, y + 1)) > step)
                ++edges;
        }
    }
    return edges;
}

Mask differenceMask(const Ogre::Image& a, const Ogre::Image& b, float step)
{
    Mask mask;
    mask.width = a.getWidth();
    mask.set.resize(a.getWidth() * a.getHeight());
    for (size_t y = 0; y < a.getHeight(); ++y) {
        for (size_t x = 0; x < a.getWidth(); ++x) {
            if (std::fabs(luminance(a, x, y) - luminance(b, x, y)) <= step)
                continue;
            // Row by row, so index i maps back to x = i % width and y = i / width; count must stay
            // equal to the number of set bits.
            mask.set[y * mask.width + x] = true;
            ++mask.count;
        }
    }
    return mask;
}

float centroidX(const Mask& mask)
{
    double sum = 0;
    for (size_t i = 0; i < mask.set.size(); ++i)
        if (mask.set[i])
            sum += double(i % mask.width);
    // An empty mask gives 0. With width 4 and bits 1 and 7 set, the columns are 1 and 3 and the
    // mean is 2.
    return mask.count ? float(sum / mask.count) : 0.0f;
}

float shareAlike(const Ogre::Image& probe, const Ogre::Image& like, const Mask& within, float step)
{
    size_t alike = 0;
    for (size_t i = 0; i < within.set.size(); ++i) {
        if (!within.set[i])
            continue;
        const size_t x = i % within.width;
        const size_t y = i / within.width;
        if (std::fabs(luminance(probe, x, y) - luminance(like, x, y)) <= step)
            ++alike;
    }
    // An empty mask gives 0 rather than a division by zero.
    return within.count ? float(alike) / float(within.count) : 0.0f;
}

float shareBrighter(const Ogre::Image& a, const Ogre::Image& b, const Mask& within, float step)
{
    size_t brighter = 0;
    for (size_t i = 0; i < within.set.size(); ++i) {
        // One-sided, unlike shareAlike: swapping a and b changes the result, and a gain of exactly
        // step does not count.
        if (within.set[i] && luminance(a, i % within.width, i / within.width) >
                                 luminance(b, i % within.width, i / within.width) + step)
            ++brighter;
    }
    return within.count ? float(brighter) / float(within.count) : 0.0f;
}
