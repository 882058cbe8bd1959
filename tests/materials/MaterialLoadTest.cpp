#include <gtest/gtest.h>

#include "ImageMeasures.h"
#include "MaterialTestScene.h"

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

}  // namespace

// Every material the program can show compiles on the real GL render system, draws the
// box, and leaves no error or warning in the engine log (GLSL compile and link logs too).
TEST(MaterialScripts, EveryMaterialCompilesAndDrawsWithoutEngineProblems)
{
    MaterialTestScene scene;
    scene.renderer.entity->setVisible(false);
    const Ogre::Image background = renderImage(scene.renderer);
    scene.renderer.entity->setVisible(true);

    std::vector<std::string> names = catalogueMaterialNames();
    for (const std::string& name : extendedMaterialNames())
        names.push_back(name);
    for (const std::string& name : buildingMaterialNames())
        names.push_back(name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
        ASSERT_TRUE(material) << "no such material";
        material->load();
        ASSERT_NE(material->getBestTechnique(), nullptr) << "no supported technique";
        for (Ogre::Pass* pass : material->getTechnique(0)->getPasses()) {
            if (!pass->hasFragmentProgram())
                continue;
            EXPECT_FALSE(pass->getFragmentProgram()->hasCompileError());
            EXPECT_TRUE(pass->getFragmentProgram()->isSupported());
        }
        const Mask drawn = differenceMask(scene.render(name), background, 0.02f);
        EXPECT_GT(drawn.count, 320u * 240u / 5) << "the box covers about a third of the view";
    }
    EXPECT_TRUE(scene.problems.lines.empty()) << joined(scene.problems.lines);
}

// Early z-out is a pass state the picture cannot show: a first pass writes only depth, and
// the room pass shades only the fragments that pass left nearest, without writing depth.
TEST(MaterialScripts, EarlyZOutDrawsDepthFirstThenShadesOnlyTheNearestFragments)
{
    MaterialTestScene scene;
    Ogre::MaterialPtr single = Ogre::MaterialManager::getSingleton().getByName("VT_DiffuseCube_FullyTexturedRooms");
    ASSERT_TRUE(single);
    single->load();
    for (const char* name : {"VT_DiffuseCube_FullyTexturedRooms_EarlyZOut", "VantorelledBuilding"}) {
        SCOPED_TRACE(name);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
        ASSERT_TRUE(material);
        material->load();
        const Ogre::Technique::Passes& passes = material->getBestTechnique()->getPasses();
        ASSERT_EQ(passes.size(), 2u);
        const Ogre::Pass& depth = *passes[0];
        EXPECT_FALSE(depth.getColourWriteEnabled());
        EXPECT_TRUE(depth.getDepthCheckEnabled());
        EXPECT_TRUE(depth.getDepthWriteEnabled());
        EXPECT_EQ(depth.getDepthFunction(), Ogre::CMPF_LESS_EQUAL);

        const Ogre::Pass& rooms = *passes[1];
        EXPECT_TRUE(rooms.getColourWriteEnabled());
        EXPECT_TRUE(rooms.getDepthCheckEnabled());
        EXPECT_EQ(rooms.getDepthFunction(), Ogre::CMPF_EQUAL);
        EXPECT_FALSE(rooms.getDepthWriteEnabled());
        // Shaded as the single-pass material.
        ASSERT_TRUE(rooms.hasFragmentProgram());
        EXPECT_EQ(rooms.getFragmentProgramName(),
                  single->getBestTechnique()->getPasses().back()->getFragmentProgramName());
    }
}

// Rows that must look alike (or visibly not), measured as mean colour difference.
struct LookComparison {
    const char* material;
    const char* reference;
    float least;
    float most;
};

TEST(MaterialLooks, VariantsLookAsTheirDescriptionsSay)
{
    const LookComparison comparisons[] = {
        // Same picture in two passes, only cheaper.
        {"VT_DiffuseCube_FullyTexturedRooms_EarlyZOut", "VT_DiffuseCube_FullyTexturedRooms", 0.0f, 0.001f},
        {"VantorelledBuilding", "VT_DiffuseCube_FullyTexturedRooms_EarlyZOut", 0.0f, 0.0f},
        // Smaller textures: the same rooms, a little blurred.
        {"VT_DiffuseCube_FullyTexturedRooms64", "VT_DiffuseCube_FullyTexturedRooms", 0.0002f, 0.03f},
        {"VT_DiffuseCube_FullyTexturedRooms16", "VT_DiffuseCube_FullyTexturedRooms", 0.0005f, 0.05f},
        // A different texture set, a different facade.
        {"VT_DiffuseCube_FullyTexturedRooms_OtherTextures", "VT_DiffuseCube_FullyTexturedRooms", 0.06f, 1.0f},
        // Rooms seen through the windows, not only dark glass.
        {"VT_DiffuseCube_FullyTexturedRooms", "VT_DiffuseCube", 0.03f, 1.0f},
        // Each room picks its own textures.
        {"VT_VariationTexturedRooms", "VT_FullyTexturedRooms", 0.03f, 1.0f},
        // Whole rooms with baked light and furniture, not the plane-cast rooms.
        {"VT_DiffuseCube_CubeMapRooms", "VT_DiffuseCube_FullyTexturedRooms", 0.03f, 1.0f},
        {"VT_DiffuseCube_ProjectedRoomImages", "VT_DiffuseCube_FullyTexturedRooms", 0.03f, 1.0f},
        // Curtains, blinds and cut-outs before the same cube-map rooms.
        {"VT_DiffuseCube_DepthLayers", "VT_DiffuseCube_CubeMapRooms", 0.008f, 1.0f},
        // The same rooms at night: a dark facade, some rooms dark.
        {"VT_NightRooms", "VT_DiffuseCube_CubeMapRooms", 0.1f, 1.0f},
        {"VT_NightRooms_DepthLayers", "VT_NightRooms", 0.004f, 1.0f},
    };
    MaterialTestScene scene;
    for (const LookComparison& comparison : comparisons) {
        SCOPED_TRACE(std::string(comparison.material) + " against " + comparison.reference);
        const float difference = meanDifference(scene.render(comparison.material), scene.render(comparison.reference));
        EXPECT_GE(difference, comparison.least);
        EXPECT_LE(difference, comparison.most);
    }
}
