/*
 * Compares rendered pictures pixel by pixel on the CPU: how far two of them differ, where one has
 * edges, and which pixels of a label render show rooms. Nothing is kept between calls; results are
 * new images or masks with the size of the first argument. Masks from luminanceEdges and
 * roomRegion are the input of edgeAgreement and edgeOverlay. Functions that take several pictures
 * or masks walk the size of the first and read the others at the same coordinates, so callers must
 * pass equal sizes.
 */
#include "PictureMeasures.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamping comes before scaling, so a value outside 0..1 still lands in 0..255. Rounds to nearest:
// 0.5 becomes 127.5 and then 128.
int channelByte(float value)
{
    return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The largest of the three channel steps, not their sum, and alpha is ignored: bytes (10, 20, 30)
// against (12, 20, 25) give 5.
int largestChannelStep(const Ogre::ColourValue& a, const Ogre::ColourValue& b)
{
    return std::max({std::abs(channelByte(a.r) - channelByte(b.r)), std::abs(channelByte(a.g) - channelByte(b.g)),
                     std::abs(channelByte(a.b) - channelByte(b.b))});
}

// The Rec. 709 weights add up to 1, so a grey keeps its own value.
float luminance(const Ogre::ColourValue& c)
{
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The callers set every pixel themselves, so none relies on the initial content.
Ogre::Image blankImage(size_t width, size_t height)
{
    return Ogre::Image(Ogre::PF_BYTE_RGB, uint32_t(width), uint32_t(height));
}

}  // namespace

PictureDifference comparePictures(const Ogre::Image& reference, const Ogre::Image& rendered, int step)
{
    PictureDifference difference;
    const size_t width = reference.getWidth(), height = reference.getHeight();
    difference.image = blankImage(width, height);
    size_t differing = 0;
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const Ogre::ColourValue a = reference.getColourAt(x, y, 0);
            const int pixelStep = largestChannelStep(a, rendered.getColourAt(x, y, 0));
            // Taken over all pixels, including those within the allowed step.
            difference.largestStep = std::max(difference.largestStep, pixelStep);
            // Strictly more: with step 12, a change of 12 passes and 13 differs.
            const bool differs = pixelStep > step;
            differing += differs;
            const float grey = 0.3f * luminance(a);
            difference.image.setColourAt(differs ? Ogre::ColourValue(1, 0, 0) : Ogre::ColourValue(grey, grey, grey), x,
                                         y, 0);
        }
    }
    // At 320 x 240 there are 76800 pixels: 76 differing ones give 0.00099, 77 give 0.0010026. The
    // reference needs at least one pixel, as 0 / 0 is no number.
    difference.differingShare = double(differing) / double(width * height);
    return difference;
}

size_t PixelMask::count() const
{
    // Counts entries equal to 1, while at() accepts any nonzero value, so whoever fills a mask
    // must store 0 or 1, as the bool assignments here do.
    return size_t(std::count(set.begin(), set.end(), uint8_t(1)));
}

PixelMask luminanceEdges(const Ogre::Image& image, float step)
{
    const size_t width = image.getWidth(), height = image.getHeight();
    // Log luminance: a surface lit differently keeps its edges.
    std::vector<float> light(width * height);
    // The added 0.02 keeps the logarithm finite on black and damps small changes in the dark: 0 to
    // 0.01 gives log(0.03 / 0.02) = 0.41, while 0.48 to 0.98 gives log(2) = 0.69.
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x)
            light[y * width + x] = std::log(luminance(image.getColourAt(x, y, 0)) + 0.02f);
    PixelMask edges(width, height);
    // The last row and column lack a lower or right neighbour and stay unset. Writing y + 1 <
    // height avoids the unsigned wrap of height - 1 on an empty image.
    for (size_t y = 0; y + 1 < height; ++y) {
        for (size_t x = 0; x + 1 < width; ++x) {
            const float here = light[y * width + x];
            // Only the left or upper pixel of a differing pair is marked, which keeps edges thin.
            edges.set[y * width + x] = std::fabs(here - light[y * width + x + 1]) > step ||
                                       std::fabs(here - light[(y + 1) * width + x]) > step;
        }
    }
    return edges;
}

namespace {

// Room labels have a channel of 0.5 or more; the facade is black, the background dark grey.
PixelMask labelled(const Ogre::Image& labels, bool rooms)
{
    const size_t width = labels.getWidth(), height = labels.getHeight();
    PixelMask mask(width, height);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const Ogre::ColourValue c = labels.getColourAt(x, y, 0);
            const float brightest = std::max({c.r, c.g, c.b});
            // The gap between 0.05 and 0.4 leaves the background in neither mask.
            mask.set[y * width + x] = rooms ? brightest > 0.4f : brightest < 0.05f;
        }
    }
    return mask;
}

}  // namespace

size_t strayRoomPixels(const Ogre::Image& labels)
{
    const PixelMask room = labelled(labels, true), facade = labelled(labels, false);
    size_t stray = 0;
    // Pixels on the picture border are skipped, as they lack some of the eight neighbours.
    for (size_t y = 1; y + 1 < room.height; ++y) {
        for (size_t x = 1; x + 1 < room.width; ++x) {
            // Only an isolated pixel counts: of two room pixels side by side, neither does.
            bool enclosed = room.at(x, y);
            for (int dy = -1; dy <= 1 && enclosed; ++dy)
                for (int dx = -1; dx <= 1 && enclosed; ++dx)
                    enclosed = (dx == 0 && dy == 0) || facade.at(x + dx, y + dy);
            stray += enclosed;
        }
    }
    return stray;
}

// A pixel stays in when the whole square of 2 * margin + 1 pixels around it is room: margin 2
// checks 5 x 5. Margin 0 gives the plain room mask; a negative margin is not allowed, since the
// loops convert it to size_t.
PixelMask roomRegion(const Ogre::Image& labels, int margin)
{
    const size_t width = labels.getWidth(), height = labels.getHeight();
    const PixelMask room = labelled(labels, true);
    PixelMask region(width, height);
    for (size_t y = margin; y + margin < height; ++y) {
        for (size_t x = margin; x + margin < width; ++x) {
            bool inside = true;
            for (int dy = -margin; dy <= margin && inside; ++dy)
                for (int dx = -margin; dx <= margin && inside; ++dx)
                    inside = room.at(x + dx, y + dy);
            region.set[y * width + x] = inside;
        }
    }
    return region;
}

// Not symmetric: extra edges in to cost nothing, so swapping the masks asks a different question.
// With 200 edges of which 150 are matched the result is 0.75.
double edgeAgreement(const PixelMask& from, const PixelMask& to, const PixelMask& region)
{
    size_t edges = 0, matched = 0;
    for (size_t y = 1; y + 1 < from.height; ++y) {
        for (size_t x = 1; x + 1 < from.width; ++x) {
            if (!from.at(x, y) || !region.at(x, y))
                continue;
            ++edges;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = to.at(x + dx, y + dy);
            matched += near;
        }
    }
    // Without edges the result is 0, so an empty mask never looks like perfect agreement.
    return edges ? double(matched) / double(edges) : 0.0;
}

Ogre::Image differenceImage(const Ogre::Image& a, const Ogre::Image& b, float gain)
{
    Ogre::Image difference = blankImage(a.getWidth(), a.getHeight());
    for (size_t y = 0; y < a.getHeight(); ++y) {
        for (size_t x = 0; x < a.getWidth(); ++x) {
            const Ogre::ColourValue ca = a.getColourAt(x, y, 0), cb = b.getColourAt(x, y, 0);
            Ogre::ColourValue d(std::fabs(ca.r - cb.r), std::fabs(ca.g - cb.g), std::fabs(ca.b - cb.b));
            // With gain 2 a difference of 0.3 shows as 0.6, and one of 0.6 would be 1.2 and is cut
            // to 1.
            d *= gain;
            d.saturate();
            difference.setColourAt(d, x, y, 0);
        }
    }
    return difference;
}

Ogre::Image edgeOverlay(const PixelMask& a, const PixelMask& b, const PixelMask& region)
{
    Ogre::Image overlay = blankImage(a.width, a.height);
    for (size_t y = 0; y < a.height; ++y) {
        for (size_t x = 0; x < a.width; ++x) {
            // Blue holds only the base, so the region can still be told under an edge: both edges
            // inside it give (1, 1, 0.2).
            const float base = region.at(x, y) ? 0.2f : 0.0f;
            overlay.setColourAt(Ogre::ColourValue(a.at(x, y) ? 1.0f : base, b.at(x, y) ? 1.0f : base, base), x, y, 0);
        }
    }
    return overlay;
}
