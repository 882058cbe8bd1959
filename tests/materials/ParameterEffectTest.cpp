#include <gtest/gtest.h>

#include "ImageMeasures.h"
#include "MaterialTestScene.h"

namespace {

const Ogre::Vector3 kDefaultFrequencies(2.99f, 7.99f, 2.99f);

}  // namespace

// Twice the frequencies, twice the room planes: about twice the edges between surfaces.
TEST(ParameterEffects, DoublingWallFrequenciesDoublesTheRoomEdges)
{
    MaterialTestScene scene;
    const std::string material = "VT_UntexturedRooms";
    setParameter(material, "wallFrequencies", kDefaultFrequencies);
    const int edges = edgePixels(scene.render(material), 0.04f);
    setParameter(material, "wallFrequencies", kDefaultFrequencies * 2.0f);
    const int doubledEdges = edgePixels(scene.render(material), 0.04f);
    EXPECT_GT(edges, 500);
    EXPECT_GT(doubledEdges, edges * 3 / 2);
    EXPECT_LT(doubledEdges, edges * 3);
}

// Rooms whose seed falls under the threshold are lit: the lit share of the room pixels
// follows the threshold, by day (light variation) and at night.
TEST(ParameterEffects, LightThresholdSetsTheShareOfLitRooms)
{
    struct Case {
        const char* material;
        float tolerance;  // of the lit share
    };
    const Case cases[] = {
        {"VT_FullyTexturedRooms_LightVariation", 0.08f},
        {"VT_NightRooms", 0.08f},
        {"VT_NightRooms_DepthLayers", 0.08f},
    };
    MaterialTestScene scene;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.material);
        const std::string material = test.material;
        // Small rooms, so the share is taken over a few hundred of them.
        setParameter(material, "wallFrequencies", Ogre::Vector3(9.0f, 9.0f, 9.0f));
        setParameter(material, "lightThreshold", 0.0f);
        const Ogre::Image allDark = scene.render(material);
        setParameter(material, "lightThreshold", 1.0f);
        const Ogre::Image allLit = scene.render(material);
        const Mask rooms = differenceMask(allLit, allDark, 0.1f);
        ASSERT_GT(rooms.count, 320u * 240u / 5);
        // Threshold 1 lights the rooms: where the two pictures differ, that one is brighter.
        EXPECT_GT(shareBrighter(allLit, allDark, rooms, 0.1f), 0.95f);

        float previousShare = 0.0f;
        for (float threshold : {0.25f, 0.5f, 0.75f}) {
            SCOPED_TRACE(threshold);
            setParameter(material, "lightThreshold", threshold);
            const float litShare = shareAlike(scene.render(material), allLit, rooms, 0.03f);
            EXPECT_NEAR(litShare, threshold, test.tolerance);
            EXPECT_GT(litShare, previousShare);
            previousShare = litShare;
        }
    }
}

// The cut-out layer stands alphaPlaneDistance behind the window. Seen from the right,
// a deeper layer shows further right through the same windows, and beyond the room's
// depth it is gone.
TEST(ParameterEffects, AlphaPlaneDistanceMovesTheLayer)
{
    const char* materials[] = {"VT_FullyTexturedRooms_AlphaPlane", "VT_DiffuseCube_DepthLayers",
                               "VT_NightRooms_DepthLayers"};
    MaterialTestScene scene;
    lookAt(scene.renderer, Ogre::Vector3(0.95f, 0.5f, 1.0f), Ogre::Vector3(0.35f, 0.5f, -0.5f));
    for (const std::string material : materials) {
        SCOPED_TRACE(material);
        // All lit, so the layer shows in every room at night too.
        if (parameterPass(material)->getFragmentProgramParameters()->_findNamedConstantDefinition("lightThreshold"))
            setParameter(material, "lightThreshold", 1.0f);
        setParameter(material, "alphaPlaneDistance", 10.0f);
        const Ogre::Image withoutLayer = scene.render(material);
        setParameter(material, "alphaPlaneDistance", 0.04f);
        const Mask near = differenceMask(scene.render(material), withoutLayer, 0.05f);
        setParameter(material, "alphaPlaneDistance", 0.2f);
        const Mask far = differenceMask(scene.render(material), withoutLayer, 0.05f);

        EXPECT_GT(near.count, 320u * 240u / 100);
        EXPECT_GT(far.count, 320u * 240u / 200);
        EXPECT_GT(centroidX(far), centroidX(near) + 4.0f);
    }
}

// The layers' order, front to back: the curtain or blind, then the cut-out. Where the
// cloth hangs, the cut-out behind it is not drawn, however near the glass it stands.
TEST(ParameterEffects, TheClothHidesTheCutOutBehindIt)
{
    MaterialTestScene scene;
    lookAt(scene.renderer, Ogre::Vector3(0.5f, 0.5f, 1.3f), Ogre::Vector3(0.5f, 0.5f, 0.0f));
    const Ogre::Image rooms = scene.render("VT_DiffuseCube_CubeMapRooms");
    const std::string material = "VT_DiffuseCube_DepthLayers";
    setParameter(material, "alphaPlaneDistance", 10.0f);
    const Ogre::Image clothOnly = scene.render(material);
    setParameter(material, "alphaPlaneDistance", 0.04f);
    const Ogre::Image both = scene.render(material);
    setParameter(material, "alphaPlaneDistance", 0.1f);

    const Mask cloth = differenceMask(clothOnly, rooms, 0.05f);
    const Mask cutOuts = differenceMask(both, clothOnly, 0.05f);
    ASSERT_GT(cloth.count, 320u * 240u / 50);
    ASSERT_GT(cutOuts.count, 320u * 240u / 100);
    EXPECT_GT(shareAlike(both, clothOnly, cloth, 0.02f), 0.97f) << cloth.count << " cloth pixels, " << cutOuts.count << " cut-out pixels";
}

// Strength 0 is the regular grid, exactly the plain fully textured rooms; strength 1
// moves walls so rooms differ in size.
TEST(ParameterEffects, DisplacementStrengthMovesWallsAwayFromTheRegularGrid)
{
    MaterialTestScene scene;
    const Ogre::Image regular = scene.render("VT_FullyTexturedRooms");
    const std::string material = "VT_FullyTexturedRooms_DisplacedWalls";
    setParameter(material, "displacementStrengths", Ogre::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_LT(meanDifference(scene.render(material), regular), 0.002f);
    setParameter(material, "displacementStrengths", Ogre::Vector3(1.0f, 0.0f, 1.0f));
    EXPECT_GT(meanDifference(scene.render(material), regular), 0.03f);
}

// The program uploads each live parameter to every material whose parameter pass declares
// it. For a material that does not, the same change leaves the picture exactly as it was.
TEST(ParameterEffects, UndeclaredConstantsChangeNothing)
{
    struct Change {
        const char* material;
        const char* name;
        Ogre::Vector3 value;  // x alone for a float
    };
    const Change changes[] = {
        {"VT_DiffuseCube", "wallFrequencies", Ogre::Vector3(6.0f, 16.0f, 6.0f)},
        {"Reflector", "wallFrequencies", Ogre::Vector3(6.0f, 16.0f, 6.0f)},
        {"VT_FullyTexturedRooms", "lightThreshold", Ogre::Vector3(0.05f, 0, 0)},
        {"VT_DiffuseCube_FullyTexturedRooms_LightVariation", "alphaPlaneDistance", Ogre::Vector3(0.02f, 0, 0)},
        {"VT_FullyTexturedRooms_AlphaPlane", "displacementStrengths", Ogre::Vector3(2.0f, 0.0f, 2.0f)},
        {"VT_DiffuseCube_CubeMapRooms", "lightThreshold", Ogre::Vector3(0.05f, 0, 0)},
        {"VT_DiffuseCube_ProjectedRoomImages", "alphaPlaneDistance", Ogre::Vector3(0.02f, 0, 0)},
        {"VT_DiffuseCube_DepthLayers", "lightThreshold", Ogre::Vector3(0.05f, 0, 0)},
        {"VT_NightRooms", "alphaPlaneDistance", Ogre::Vector3(0.02f, 0, 0)},
        {"VT_NightRooms_DepthLayers", "displacementStrengths", Ogre::Vector3(2.0f, 0.0f, 2.0f)},
    };
    MaterialTestScene scene;
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.material) + " " + change.name);
        const Ogre::Image before = scene.render(change.material);
        const Ogre::GpuProgramParametersSharedPtr parameters =
            parameterPass(change.material)->getFragmentProgramParameters();
        const bool declared = parameters->getConstantDefinitions().map.count(change.name) == 1;
        EXPECT_FALSE(declared);
        if (declared)
            continue;
        // What an upload that ignored the declarations would do: the engine drops the value.
        parameters->setIgnoreMissingParams(true);
        parameters->setNamedConstant(change.name, change.value);
        parameters->setIgnoreMissingParams(false);
        EXPECT_EQ(meanDifference(scene.render(change.material), before), 0.0f);
    }
}

// Every extended material reads the room grid. Seen head-on, the z = 0 facade's windows
// follow the x and y frequencies only; twice the z frequency makes the rooms behind them
// half as deep, so what changes is the rooms alone.
TEST(ParameterEffects, WallFrequenciesMoveTheRoomsOfTheExtendedMaterials)
{
    MaterialTestScene scene;
    lookAt(scene.renderer, Ogre::Vector3(0.5f, 0.5f, 1.3f), Ogre::Vector3(0.5f, 0.5f, 0.0f));
    const Ogre::Vector3 shallowRooms = kDefaultFrequencies * Ogre::Vector3(1.0f, 1.0f, 2.0f);
    for (const std::string& material : extendedMaterialNames()) {
        SCOPED_TRACE(material);
        // All lit, so the night's dark rooms show their change too.
        if (parameterPass(material)->getFragmentProgramParameters()->_findNamedConstantDefinition("lightThreshold"))
            setParameter(material, "lightThreshold", 1.0f);
        setParameter(material, "wallFrequencies", kDefaultFrequencies);
        const Ogre::Image regular = scene.render(material);
        setParameter(material, "wallFrequencies", shallowRooms);
        const Ogre::Image shallow = scene.render(material);
        setParameter(material, "wallFrequencies", kDefaultFrequencies);
        const Mask changed = differenceMask(shallow, regular, 0.05f);
        EXPECT_GT(changed.count, 320u * 240u / 10);
    }
}
