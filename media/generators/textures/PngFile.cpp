/*
 * Packs float pixels into bytes and has OGRE encode them to a file.
 */
#include "PngFile.h"

#include <OgreImage.h>

namespace {

// Rounds to the nearest byte after clamping: 0.5 gives 128, and 1.3 gives 255.
unsigned char toByte(float x)
{
    const float clamped = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    return static_cast<unsigned char>(clamped * 255.0f + 0.5f);
}

}  // namespace

void writePng(const std::string& path, const Image& image, bool withAlpha)
{
    Ogre::Image file(withAlpha ? Ogre::PF_BYTE_RGBA : Ogre::PF_BYTE_RGB, image.width, image.height);
    // The pointer steps 3 or 4 bytes a pixel to match the format, so image.pixels must hold width
    // x height colours.
    unsigned char* out = file.getData();
    for (const Colour& c : image.pixels) {
        *out++ = toByte(c.r);
        *out++ = toByte(c.g);
        *out++ = toByte(c.b);
        if (withAlpha)
            *out++ = toByte(c.a);
    }
    file.save(path);
}
