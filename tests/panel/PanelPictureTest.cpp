/*
 * Runs the demo at 800 x 600, opens the panel by a key tap, crops its area out of the window's
 * picture and measures the crop against a stored image. Each step feeds the next: the tap comes
 * before the rendered frames, and the shown panel gives the crop box. The crop then either becomes
 * the new reference or is compared with the old one.
 */
#include <gtest/gtest.h>

#include <OgreRenderWindow.h>
#include <cstdlib>
#include <filesystem>

#include "PictureMeasures.h"
#include "PictureScene.h"
#include "TestDemo.h"

namespace {

namespace fs = std::filesystem;

// As the reference images of the materials allow: a few steps of rounding, a handful of pixels.
const int kPixelStep = 12;
// In a crop of 300 x 400 pixels this lets 120 pixels differ.
const double kDifferingShare = 0.001;

// The panel's window as F2 opens it on a window of a fixed size, the scene behind it
// stopped (fixed frame times), no pointer. VANTOREL_PANEL_REFERENCE=FILE writes the picture
// there instead (scripts/update_reference_images.sh).
TEST(PanelPicture, LooksAsItsReference)
{
    TestDemo demo(800, 600);
    ASSERT_TRUE(demo.start());
    demo.keyboard.tap(OIS::KC_F2);
    for (int i = 0; i < 10; ++i)
        demo.renderFrame(1.0f / 30);
    ASSERT_TRUE(demo.panel.isShown());

    Ogre::RenderWindow* window = demo.getWindow();
    Ogre::Image whole(Ogre::PF_BYTE_RGB, window->getWidth(), window->getHeight());
    // A PixelBox is also a Box: the first argument is the region to read, the second the memory to
    // fill.
    window->copyContentsToMemory(whole.getPixelBox(), whole.getPixelBox());
    const PanelItem& area = demo.panel.windowArea();
    const Ogre::Box box(uint32_t(area.minX), uint32_t(area.minY), uint32_t(area.maxX), uint32_t(area.maxY));
    // The crop needs a box inside the picture, and a collapsed panel must not become a reference.
    ASSERT_GT(box.getWidth(), 100u);
    ASSERT_LE(box.right, whole.getWidth());
    ASSERT_LE(box.bottom, whole.getHeight());
    Ogre::Image rendered(Ogre::PF_BYTE_RGB, box.getWidth(), box.getHeight());
    Ogre::PixelUtil::bulkPixelConversion(whole.getPixelBox().getSubVolume(box), rendered.getPixelBox());

    // Checked before the reference is loaded, so a first one can be written where none exists.
    // GTEST_SKIP returns from the test.
    if (const char* target = std::getenv("VANTOREL_PANEL_REFERENCE")) {
        rendered.save(target);
        GTEST_SKIP() << "wrote " << target;
    }
    const fs::path output = PANEL_OUTPUT;
    fs::create_directories(output);
    const fs::path renderedFile = output / "panel.rendered.png";
    const fs::path differenceFile = output / "panel.difference.png";
    const Ogre::Image expected = loadPng(PANEL_REFERENCE);
    // Pixels can only be paired at equal sizes, so a resized panel fails here with its render
    // saved.
    if (expected.getWidth() != rendered.getWidth() || expected.getHeight() != rendered.getHeight()) {
        rendered.save(renderedFile.string());
        FAIL() << "the panel is " << rendered.getWidth() << " x " << rendered.getHeight() << ", its reference "
               << expected.getWidth() << " x " << expected.getHeight() << "; the render is in " << renderedFile;
    }
    PictureDifference difference = comparePictures(expected, rendered, kPixelStep);
    if (difference.differingShare > kDifferingShare) {
        rendered.save(renderedFile.string());
        difference.image.save(differenceFile.string());
    }
    EXPECT_LE(difference.differingShare, kDifferingShare)
        << 100.0 * difference.differingShare << " % of the pixels differ by more than " << kPixelStep
        << " / 255; render: " << renderedFile << ", difference (red): " << differenceFile;
}

}  // namespace
