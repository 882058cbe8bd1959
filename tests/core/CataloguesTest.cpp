#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "TestDemo.h"

// The catalogues and defaults right after construction; no engine is started.

TEST(Catalogues, MeshRowsInOrder)
{
    TestDemo demo;
    ASSERT_EQ(demo.meshCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(meshRows[i].meshFile);
        const MeshEntry& entry = demo.meshCatalogue[i];
        EXPECT_EQ(entry.meshFile, meshRows[i].meshFile);
        EXPECT_EQ(entry.displayName, meshRows[i].displayName);
        EXPECT_EQ(entry.target, meshRows[i].target);
        EXPECT_FLOAT_EQ(entry.orbitRadius, meshRows[i].orbitRadius);
    }
}

TEST(Catalogues, MaterialRowsInOrder)
{
    TestDemo demo;
    ASSERT_EQ(demo.materialCount(), 29);
    for (int i = 0; i < 29; ++i) {
        SCOPED_TRACE(materialRows[i].materialName);
        EXPECT_EQ(demo.materialCatalogue[i].materialName, materialRows[i].materialName);
        EXPECT_EQ(demo.materialCatalogue[i].description, materialRows[i].description);
    }
}

TEST(Catalogues, StartStateAndShaderDefaults)
{
    TestDemo demo;
    EXPECT_EQ(demo.grid.gridSize, 1);
    EXPECT_EQ(demo.grid.currentMesh, 0);
    EXPECT_EQ(demo.grid.currentMaterial, 19);
    EXPECT_EQ(demo.currentMaterialName(), "VT_DiffuseCube_VariationTexturedRooms");
    EXPECT_TRUE(demo.grid.gridEntities.empty());
    EXPECT_TRUE(demo.grid.gridNodes.empty());
    EXPECT_EQ(demo.cameraMode.freeCamera, 0);
    EXPECT_EQ(demo.cameraMode.orbitTime, 0.0f);
    EXPECT_EQ(demo.benchmark, nullptr);
    EXPECT_EQ(demo.infoPage, 0);

    const Ogre::Vector3 frequencies(2.99f, 7.99f, 2.99f);
    EXPECT_EQ(demo.parameters.defaultWallFrequencies, frequencies);
    EXPECT_EQ(demo.parameters.currentWallFrequencies, frequencies);
    EXPECT_FLOAT_EQ(demo.parameters.defaultLightThreshold, 0.6f);
    EXPECT_FLOAT_EQ(demo.parameters.currentLightThreshold, 0.6f);
    EXPECT_FLOAT_EQ(demo.parameters.defaultAlphaPlaneDistance, 0.1f);
    EXPECT_FLOAT_EQ(demo.parameters.currentAlphaPlaneDistance, 0.1f);
    EXPECT_FLOAT_EQ(demo.parameters.defaultDisplacement, 1.0f);
    EXPECT_FLOAT_EQ(demo.parameters.currentDisplacement, 1.0f);

    EXPECT_EQ(demo.parameters.wallFrequenciesName, "wallFrequencies");
    EXPECT_EQ(demo.parameters.lightThresholdName, "lightThreshold");
    EXPECT_EQ(demo.parameters.alphaPlaneDistanceName, "alphaPlaneDistance");
    EXPECT_EQ(demo.parameters.displacementStrengthsName, "displacementStrengths");
}

TEST(Catalogues, OnlyTheTwoBuildingsKeepTheirOwnMaterials)
{
    TestDemo demo;
    const bool expected[] = {true, true, true, true, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(demo.meshUsesMaterials(i), expected[i]) << demo.meshCatalogue[i].meshFile;
}
