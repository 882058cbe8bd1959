#include <gtest/gtest.h>

#include "ImageMeasures.h"
#include "MaterialTestScene.h"
#include "common/ExtendedCatalogue.h"
#include "common/FacadeFrame.h"


// The box has no facade coordinates and tangents: each material whose rooms follow the
// facade draws there what its object-space form draws. The round tower has them, and its
// sides turn, so there the two differ.
TEST(FollowingFacade, FallsBackToTheObjectGridOnlyWithoutAFacadeFrame)
{
    MaterialTestScene scene;
    const size_t pixels = 320 * 240;
    struct Case {
        const char* mesh;
        Ogre::Vector3 eye, target;
        bool frame;
    };
    // The box after the tower too: the tangent a mesh lacks must not be left from the one before.
    const Case cases[] = {
        {"Box.mesh", Ogre::Vector3(1.45f, 0.55f, 1.25f), Ogre::Vector3(0.5f, 0.5f, -0.5f), false},
        {"RoundTower.mesh", Ogre::Vector3(2.3f, 1.3f, 1.2f), Ogre::Vector3(1.0f, 1.0f, -1.0f), true},
        {"Box.mesh", Ogre::Vector3(1.45f, 0.55f, 1.25f), Ogre::Vector3(0.5f, 0.5f, -0.5f), false},
    };
    for (const Case& view : cases) {
        SCOPED_TRACE(view.mesh);
        showMesh(scene.renderer, view.mesh);
        lookAt(scene.renderer, view.eye, view.target);
        EXPECT_EQ(hasFacadeFrame(*scene.renderer.entity->getMesh()), view.frame);
        for (const MaterialEntry& row : followingFacadeMaterialRows()) {
            SCOPED_TRACE(row.materialName);
            ASSERT_TRUE(row.followsFacade);
            const Ogre::Image following = scene.render(row.materialName);
            const Ogre::Image objectSpace = scene.render(objectSpaceFormOf(row.materialName));
            const size_t differing = differenceMask(following, objectSpace, 0.05f).count;
            if (view.frame)
                EXPECT_GT(differing, pixels / 20) << "the rooms should be laid out along the sides";
            else
                EXPECT_LT(differing, pixels / 1000) << "the fallback should be the object-space rooms";
        }
    }
}
