#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "PictureMeasures.h"
#include "PictureScene.h"

namespace {

namespace fs = std::filesystem;

// A pixel differs when one of its channels moved by more than this many steps of 255:
// above the few steps that rounding in another build of the rasteriser may bring, well
// below the change of a surface colour, a texture or a light.
const int kPixelStep = 12;
// Shares of differing pixels up to this pass: a handful of pixels where a texel choice
// flips on a rounding difference. A room edge moved by one pixel changes several percent.
const double kDifferingShare = 0.001;

const fs::path kReferenceDir = PICTURE_REFERENCES;
const fs::path kOutputDir = PICTURE_OUTPUT;

}  // namespace

// Every view as committed under reference/ (scripts/update_reference_images.sh renders
// them again). A failure leaves the render and a difference image in the output directory.
TEST(ReferenceImages, EveryViewLooksAsItsReference)
{
    fs::create_directories(kOutputDir);
    PictureScene scene(320, 240, (kOutputDir / "reference_images.log").string());
    std::set<std::string> viewNames;
    for (const PictureView& view : referenceViews()) {
        SCOPED_TRACE(view.name);
        viewNames.insert(view.name + ".png");
        Ogre::Image rendered = scene.render(view);
        const fs::path reference = kReferenceDir / (view.name + ".png");
        const fs::path renderedFile = kOutputDir / (view.name + ".rendered.png");
        const fs::path differenceFile = kOutputDir / (view.name + ".difference.png");
        fs::remove(renderedFile);
        fs::remove(differenceFile);
        const Ogre::Image expected = loadPng(reference.string());
        if (expected.getWidth() != rendered.getWidth() || expected.getHeight() != rendered.getHeight()) {
            rendered.save(renderedFile.string());
            ADD_FAILURE() << "no " << rendered.getWidth() << " x " << rendered.getHeight() << " reference "
                          << reference << "; the render is in " << renderedFile;
            continue;
        }
        PictureDifference difference = comparePictures(expected, rendered, kPixelStep);
        if (difference.differingShare <= kDifferingShare)
            continue;
        rendered.save(renderedFile.string());
        difference.image.save(differenceFile.string());
        ADD_FAILURE() << 100.0 * difference.differingShare << " % of the pixels differ from " << reference
                      << " by more than " << kPixelStep << " / 255 (at most " << difference.largestStep
                      << "); render: " << renderedFile << ", difference (red): " << differenceFile;
    }
    // A reference without a view would never be checked.
    for (const fs::directory_entry& file : fs::directory_iterator(kReferenceDir))
        EXPECT_EQ(viewNames.count(file.path().filename().string()), 1u) << "no view renders " << file.path();
}
