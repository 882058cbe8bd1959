/*
 * Sets the mesh, material, page, camera and live parameters of a started demo, renders a frame and
 * compares the HUD texts with expected strings. The expected lists are rebuilt from the catalogue
 * row tables, while headings, key lines and values are written out in the cases. A changed state
 * is checked only after a following renderFrame. The cases of one test share a single demo, so a
 * case must set whatever its captions depend on and an earlier case may have changed. One test
 * stands apart and checks the ASCII upper-casing without a demo.
 */
#include <OgreOverlay.h>
#include <OgreOverlayManager.h>
#include <cctype>
#include <string>

#include "CatalogueRows.h"
#include <OgreOverlayContainer.h>
#include <OgreOverlayElement.h>

#include "CoreTestDemo.h"
#include "demo/OverlayTexts.h"

// The exact captions of "HUD/Materials" and "HUD/Buttons" for each page, read back from
// the overlay manager after a real frame.

namespace {
using InformationOverlay = StartedDemo;

// Each line after the first begins with its own newline and the text ends without one, so the
// camera line that follows has to bring its newline along.
const std::string keyReference = "Keys:"
                                 "\n  F1: hide information"
                                 "\n  F: show/hide framerate"
                                 "\n  N and M: switch the mesh"
                                 "\n  V and B: change the number of meshes"
                                 "\n  [ and ]: rotate the object"
                                 "\n  , (comma) and . (period): switch material"
                                 "\n  R: wireframe"
                                 "\n  Print Screen: save screenshot"
                                 "\n  F5: Start benchmark";

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char above 127 can have.
std::string upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The page holds 29 rows; a longer catalogue shows the 29 round the current one, the
// rows cut off above and below marked by "  ..." in the first and last place.
std::string materialsList(int current)
{
    const int count = int(std::size(materialRows));
    const int shown = std::min(count, 29);
    // Puts the current row in the middle, 14 rows from the top, then clamps the window to the
    // catalogue. With 40 rows and row 19 current, first is min(5, 11) = 5 and rows 5 to 33 are
    // listed; row 28 gives min(14, 11) = 11, and row 12 gives max(0, -2) = 0. With 29 rows or
    // fewer, first is 0.
    const int first = std::max(0, std::min(current - 14, count - shown));
    std::string text = "\n\nMaterials:";
    for (int i = first; i < first + shown; ++i) {
        // The mark takes the place of a row instead of adding one, so the list stays at 29 lines.
        // In a window of rows 5 to 33 out of 40, both of those rows turn into marks and 27
        // descriptions remain.
        const bool cut = (i == first && first > 0) || (i == first + shown - 1 && i < count - 1);
        if (i == current)
            text += "\n >" + upper(materialRows[i].description);
        else
            text += cut ? "\n  ..." : "\n  " + std::string(materialRows[i].description);
    }
    return text;
}

// The mesh list has no window: every row is written, with the current one marked and in upper
// case.
std::string meshesList(int current)
{
    std::string text = "\n\nMeshes:";
    for (int i = 0; i < int(std::size(meshRows)); ++i)
        text += i == current ? "\n >" + upper(meshRows[i].displayName) : "\n  " + std::string(meshRows[i].displayName);
    return text;
}

// The mesh and materialRow fields are catalogue indexes. The gridSize field counts meshes along
// one side, so 3 is expected to read "Number of meshes: 9".
struct Scene {
    int mesh;
    int materialRow;
    const char* materialName;
    int gridSize;
    int freeCamera;
};

// Points a catalogue row at one of the tests' own materials and selects the scene and page.
void show(CoreTestDemo& demo, const Scene& scene, int page)
{
    // The row is renamed before it is selected, so it already names the test's material by then.
    // Its description stays as it was, which is why the expected list can still come from
    // materialRows. The new name remains in this demo's catalogue for later cases.
    demo.grid.materialCatalogue[scene.materialRow].materialName = scene.materialName;
    demo.grid.selectMesh(scene.mesh);
    demo.selectMaterial(scene.materialRow);
    demo.setGridSize(scene.gridSize);
    demo.cameraMode.freeCamera = scene.freeCamera;
    demo.infoPage = page;
}
}

TEST_F(InformationOverlay, StartPageNamesTheMaterialOrTheBuilding)
{
    struct Case {
        int mesh;
        int material;
        const char* materialLine;
    };
    // Meshes 0 to 3 show the description of the selected row. Meshes 4 and 5 show a line of their
    // own, and each appears with two materials to prove that the selection makes no difference.
    const Case cases[] = {
        {0, 19, "Diffuse map, reflections and Fully textured rooms with texture randomisation"},
        {3, 2, "Cube reflections only"},
        {1, 12, "Fully textured rooms (256x256)"},
        {4, 12, "Polygonized building, no Vantorel"},
        {4, 0, "Polygonized building, no Vantorel"},
        {5, 0, "Diffuse map, reflections and fully textured rooms (256x256); early z-out"},
        {5, 28, "Diffuse map, reflections and fully textured rooms (256x256); early z-out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mesh " << c.mesh << ", material " << c.material);
        demo.grid.selectMesh(c.mesh);
        demo.selectMaterial(c.material);
        demo.renderFrame(0.016f);
        EXPECT_EQ(captionOf("HUD/Materials"), std::string("Vantorel version 12\nCurrent material: ") + c.materialLine +
                                                  "\nPress 'F1' for more information.");
        // The key list belongs to the detail page, so the start page must leave this element
        // empty.
        EXPECT_EQ(captionOf("HUD/Buttons"), "");
    }
}

TEST_F(InformationOverlay, DetailPageListsWhatTheMaterialDeclares)
{
    struct Case {
        const char* what;
        Scene scene;
        Ogre::Vector3 frequencies;
        float threshold;
        float alphaPlane;
        float displacement;
        std::string materials;
        std::string buttons;
    };
    // The line names the mode that C switches to, not the current one: freeCamera 0 goes with
    // toFree and 1 with toAutomatic.
    const std::string toFree = "\n  C: switch to free camera\n";
    const std::string toAutomatic = "\n  C: switch to automatic camera\n";
    // The four parameter key lines are slots joined by newlines, and an undeclared parameter
    // leaves its slot empty but keeps the newlines. With the light threshold alone this gives "\n
    // YH: change light threshold\n\n", and with none "\n\n\n". The values in the materials caption
    // leave no such gaps. Frequencies x, y and z belong to the YZ, XZ and XY walls, and numbers
    // print without trailing zeros. Both buildings use the material that declares all four, so it
    // must be the mesh that suppresses the values.
    const Case cases[] = {
        {"all four declared, defaults",
         {0, 19, "CoreTest/AllFour", 1, 0},
         {2.99f, 7.99f, 2.99f},
         0.6f,
         0.1f,
         1.0f,
         "Vantorel version 12" + materialsList(19) +
             "\n\nWall frequencies:\n  YZ-walls: 2.99\n  XZ-walls: 7.99\n  XY-walls: 2.99"
             "\nLight threshold: 0.6\nAlpha plane distance: 0.1\nWall displacement: 1",
         keyReference + toFree +
             "  UJIKOL: change wall frequencies\n  YH: change light threshold\n  TG: change alpha plane distance\n"
             "  12: change wall displacement" +
             meshesList(0) + "\n\nNumber of meshes: 1"},
        {"all four declared, tuned",
         {1, 28, "CoreTest/AllFour", 2, 1},
         {5.98f, 0.5f, 160.0f},
         0.35f,
         -0.4f,
         1.25f,
         "Vantorel version 12" + materialsList(28) +
             "\n\nWall frequencies:\n  YZ-walls: 5.98\n  XZ-walls: 0.5\n  XY-walls: 160"
             "\nLight threshold: 0.35\nAlpha plane distance: -0.4\nWall displacement: 1.25",
         keyReference + toAutomatic +
             "  UJIKOL: change wall frequencies\n  YH: change light threshold\n  TG: change alpha plane distance\n"
             "  12: change wall displacement" +
             meshesList(1) + "\n\nNumber of meshes: 4"},
        {"light threshold only",
         {2, 12, "CoreTest/LightThresholdOnly", 3, 1},
         {2.99f, 7.99f, 2.99f},
         0.35f,
         0.1f,
         1.0f,
         "Vantorel version 12" + materialsList(12) + "\nLight threshold: 0.35",
         keyReference + toAutomatic + "\n  YH: change light threshold\n\n" + meshesList(2) + "\n\nNumber of meshes: 9"},
        {"wall frequencies and displacement",
         {3, 0, "CoreTest/FrequenciesAndDisplacement", 2, 0},
         {5.98f, 7.99f, 1.495f},
         0.6f,
         0.1f,
         0.0f,
         "Vantorel version 12" + materialsList(0) +
             "\n\nWall frequencies:\n  YZ-walls: 5.98\n  XZ-walls: 7.99\n  XY-walls: 1.495\nWall displacement: 0",
         keyReference + toFree + "  UJIKOL: change wall frequencies\n\n\n  12: change wall displacement" +
             meshesList(3) + "\n\nNumber of meshes: 4"},
        {"no fragment program",
         {0, 19, "CoreTest/NoFragmentProgram", 1, 0},
         {2.99f, 7.99f, 2.99f},
         0.6f,
         0.1f,
         1.0f,
         "Vantorel version 12" + materialsList(19),
         keyReference + toFree + "\n\n\n" + meshesList(0) + "\n\nNumber of meshes: 1"},
        // The buildings take no materials: no list, no values, no parameter keys.
        {"polygoned building",
         {4, 19, "CoreTest/AllFour", 1, 0},
         {2.99f, 7.99f, 2.99f},
         0.6f,
         0.1f,
         1.0f,
         "Vantorel version 12",
         keyReference + toFree + "\n\n\n" + meshesList(4) + "\n\nNumber of meshes: 1"},
        {"tall box building",
         {5, 19, "CoreTest/AllFour", 3, 1},
         {2.99f, 7.99f, 2.99f},
         0.6f,
         0.1f,
         1.0f,
         "Vantorel version 12",
         keyReference + toAutomatic + "\n\n\n" + meshesList(5) + "\n\nNumber of meshes: 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(demo, c.scene, 1);
        // All four values are set for every case, declared or not, because the demo would
        // otherwise keep those of the case before.
        demo.parameters.setVector("wallFrequencies", c.frequencies);
        demo.parameters.setScalar("lightThreshold", c.threshold);
        demo.parameters.setScalar("alphaPlaneDistance", c.alphaPlane);
        demo.parameters.setScalar("displacementStrengths", c.displacement);
        // A time step of zero is enough to refresh the captions.
        demo.renderFrame(0);
        EXPECT_EQ(captionOf("HUD/Materials"), c.materials);
        EXPECT_EQ(captionOf("HUD/Buttons"), c.buttons);
    }
}

TEST_F(InformationOverlay, HiddenPageIsEmptyAndF1ReturnsToTheStartPage)
{
    demo.infoPage = 2;
    demo.renderFrame(0.016f);
    EXPECT_EQ(captionOf("HUD/Materials"), "");
    EXPECT_EQ(captionOf("HUD/Buttons"), "");

    // The tap takes effect in the next rendered frame, where page 2 wraps round to page 0.
    demo.keyboard.tap(OIS::KC_F1);
    demo.renderFrame(0);
    EXPECT_EQ(demo.infoPage, 0);
    EXPECT_EQ(captionOf("HUD/Materials"), "Vantorel version 12\nCurrent material: Diffuse map, reflections and Fully "
                                          "textured rooms with texture randomisation\nPress 'F1' for more information.");
}

TEST_F(InformationOverlay, TheFirstFrameAlreadyShowsTheStartPage)
{
    // No frame is rendered here, so the caption must already be in place when the fixture's
    // start() returns.
    EXPECT_EQ(captionOf("HUD/Materials"), "Vantorel version 12\nCurrent material: Diffuse map, reflections and Fully "
                                          "textured rooms with texture randomisation\nPress 'F1' for more information.");
    EXPECT_TRUE(Ogre::OverlayManager::getSingleton().getByName("HUD")->isVisible());
}

TEST(ToUpperAscii, RaisesOnlyLowerCaseAsciiLetters)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // The last case passes its length explicitly, since a string built from the bare literal would
    // end at the zero byte and never test the letter behind it.
    const Case cases[] = {
        {"", ""},
        {"abcxyz", "ABCXYZ"},
        {"Fully textured rooms (256x256)", "FULLY TEXTURED ROOMS (256X256)"},
        {"early z-out; 16x16, OK!", "EARLY Z-OUT; 16X16, OK!"},
        // Neighbours of the two letter ranges and bytes above 127 stay.
        {"`@[{~", "`@[{~"},
        {"caf\xc3\xa9 \xe0\xff", "CAF\xc3\xa9 \xe0\xff"},
        {std::string("a\0b", 3), std::string("A\0B", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toUpperAscii(c.in), c.out) << c.in;
}

// The detail page's own texts stay as they are; below its keys it points to the panel,
// which lists every key, and names the keys that fly and quit.
TEST_F(InformationOverlay, TheDetailPageNamesThePanelsKeyBelowItsOwnKeys)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::OverlayElement* hint = overlays.getOverlayElement("HUD/PanelHint");
    // Page 1 stands between the two others, so the hint is checked before it appears, while it
    // shows and after it must have gone again.
    for (int page : {0, 1, 2}) {
        SCOPED_TRACE(page);
        demo.infoPage = page;
        demo.renderFrame(0.016f);
        if (page != 1) {
            EXPECT_EQ(captionOf("HUD/PanelHint"), "");
            // Visibility is read from the container round the hint, which has to disappear along
            // with the text.
            EXPECT_FALSE(hint->getParent()->isVisible());
            continue;
        }
        const std::string text = captionOf("HUD/PanelHint");
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix; text found further on doesn't count.
        EXPECT_EQ(text.rfind("F2: the panel, and in it every key", 0), 0u) << text;
        EXPECT_NE(text.find("Escape (hold): quit"), std::string::npos) << text;
        EXPECT_NE(text.find("W"), std::string::npos) << text;
        EXPECT_TRUE(hint->getParent()->isVisible());
        const Ogre::OverlayElement* keys = overlays.getOverlayElement("HUD/ButtonsBacking");
        // Top plus height is the lower edge of the backing behind the keys. The hint's container
        // may touch that edge but not overlap it: with a top of 10 and a height of 200 it must
        // start at 210 or more.
        EXPECT_GE(hint->getParent()->getTop(), keys->getTop() + keys->getHeight()) << "below the page's keys";
    }
}
