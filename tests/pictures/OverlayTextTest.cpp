#include <gtest/gtest.h>

#include <OgreFont.h>
#include <OgreOverlayManager.h>
#include <OgreTextAreaOverlayElement.h>
#include <algorithm>
#include <string>
#include <vector>

#include "TestDemo.h"

// The information overlay's words stand apart by the font's own space, not by a letter's
// width: measured on the pixels of the real overlay, drawn over an empty scene.

namespace {

// Left edges of the runs of columns that hold ink (a bright pixel) in the given rows.
std::vector<int> inkRunStarts(const Ogre::Image& image, int left, int top, int bottom)
{
    std::vector<int> starts;
    bool inRun = false;
    for (int x = left; x < int(image.getWidth()); ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) {
            const Ogre::ColourValue colour = image.getColourAt(x, y, 0);
            ink = std::max({colour.r, colour.g, colour.b}) > 0.5f;
        }
        if (ink && !inRun)
            starts.push_back(x);
        inRun = ink;
    }
    return starts;
}

}  // namespace

TEST(OverlayText, AWordSpaceIsTheFontsSpaceNotALetter)
{
    TestDemo demo;
    ASSERT_TRUE(demo.start());
    // One frame of the loop first: the overlay draws nothing before it.
    demo.renderFrame(0.02f);
    // The overlay alone, on a target of its own: the same camera, no scene objects.
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "OverlayTextTarget", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D, 1280, 240, 0,
        Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    target->setAutoUpdated(false);
    Ogre::Viewport* viewport = target->addViewport(demo.getWindow()->getViewport(0)->getCamera());
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    viewport->setVisibilityMask(0);

    for (const char* elementName : {"HUD/Materials", "HUD/Buttons"}) {
        SCOPED_TRACE(elementName);
        // "nn n": the first pitch is a letter's advance, the second that and a space.
        const std::string caption = "nn n";
        const bool first = std::string(elementName) == "HUD/Materials";
        demo.setOverlayTexts(first ? caption : "", first ? "" : caption);
        target->update();
        Ogre::Image image(Ogre::PF_BYTE_RGB, target->getWidth(), target->getHeight());
        target->copyContentsToMemory(Ogre::Box(0, 0, image.getWidth(), image.getHeight()), image.getPixelBox());

        auto* text = static_cast<Ogre::TextAreaOverlayElement*>(
            Ogre::OverlayManager::getSingleton().getOverlayElement(elementName));
        const int left = int(text->_getDerivedLeft() * image.getWidth());
        const int top = int(text->_getDerivedTop() * image.getHeight());
        const std::vector<int> starts = inkRunStarts(image, left, top, top + int(text->getCharHeight()));
        ASSERT_EQ(starts.size(), 3u) << "three letters apart from each other";
        const int letterPitch = starts[1] - starts[0];
        const int space = starts[2] - starts[1] - letterPitch;
        // DejaVu Sans: a space is 651 font units wide, an 'n' 1298 with its sides; each
        // edge may round by a pixel. The engine's default space, a '0', is nearly an 'n'.
        EXPECT_GE(space, 0.25 * letterPitch) << "space " << space << " px, letter " << letterPitch << " px";
        EXPECT_LE(space, 0.75 * letterPitch) << "space " << space << " px, letter " << letterPitch << " px";

        // The same in the layout's own units, away from the pixels' rounding: the engine's
        // default space (unset, as wide as a '0') is a whole 'n', well outside.
        const Ogre::Font& font = *text->getFont();
        const Ogre::Real spaceWidth = text->getSpaceWidth() > 0 ? text->getSpaceWidth()
                                                                : font.getGlyphAspectRatio('0') * text->getCharHeight();
        const Ogre::Real letterWidth = font.getGlyphAspectRatio('n') * text->getCharHeight();
        EXPECT_GE(spaceWidth, 0.25f * letterWidth) << "space " << spaceWidth << ", letter " << letterWidth;
        EXPECT_LE(spaceWidth, 0.75f * letterWidth) << "space " << spaceWidth << ", letter " << letterWidth;
    }
    Ogre::TextureManager::getSingleton().remove(texture);
}
