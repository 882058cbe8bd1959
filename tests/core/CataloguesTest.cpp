/*
 * Constructs the demo and compares its mesh and material catalogues, its start selection and its
 * live parameter defaults with the row tables and with literal values. The rows are compared by
 * position, because the selection is a row index and a moved row would change what an index means.
 * For the extended demo the expected materials are joined from three sources in order, and the
 * extended meshes are expected right after the plain ones.
 */
#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "TestDemo.h"
#include "common/ExtendedCatalogue.h"
#include "common/FacadeFrame.h"
#include "common/LiveParameters.h"

// The catalogues and defaults right after construction; no engine is started.

TEST(Catalogues, MeshRowsInOrder)
{
    TestDemo demo;
    // Asserted rather than expected: the loop indexes the catalogue by the table's count, so a
    // shorter catalogue must end the test here instead of being read past its end.
    ASSERT_EQ(demo.grid.meshCatalogue.size(), std::size(meshRows));
    for (size_t i = 0; i < std::size(meshRows); ++i) {
        SCOPED_TRACE(meshRows[i].meshFile);
        const MeshEntry& entry = demo.grid.meshCatalogue[i];
        EXPECT_EQ(entry.meshFile, meshRows[i].meshFile);
        EXPECT_EQ(entry.displayName, meshRows[i].displayName);
        EXPECT_EQ(entry.target, meshRows[i].target);
        EXPECT_FLOAT_EQ(entry.orbitRadius, meshRows[i].orbitRadius);
    }
}

TEST(Catalogues, MaterialRowsInOrder)
{
    TestDemo demo;
    ASSERT_EQ(demo.grid.materialCatalogue.size(), std::size(materialRows));
    for (size_t i = 0; i < std::size(materialRows); ++i) {
        SCOPED_TRACE(materialRows[i].materialName);
        EXPECT_EQ(demo.grid.materialCatalogue[i].materialName, materialRows[i].materialName);
        EXPECT_EQ(demo.grid.materialCatalogue[i].description, materialRows[i].description);
    }
}

TEST(Catalogues, StartStateAndShaderDefaults)
{
    TestDemo demo;
    EXPECT_EQ(demo.grid.gridSize, 1);
    EXPECT_EQ(demo.grid.currentMesh, 0);
    // Zero-based, so this is the twentieth row. The name check below fails if a row is inserted
    // before it and the index is left as it was.
    EXPECT_EQ(demo.grid.currentMaterial, 19);
    EXPECT_EQ(demo.grid.currentMaterialEntry().materialName, "VT_DiffuseCube_VariationTexturedRooms");
    EXPECT_TRUE(demo.grid.gridEntities.empty());
    EXPECT_TRUE(demo.grid.gridNodes.empty());
    EXPECT_EQ(demo.cameraMode.freeCamera, 0);
    EXPECT_EQ(demo.cameraMode.orbitTime, 0.0f);
    EXPECT_EQ(demo.benchmark, nullptr);
    EXPECT_EQ(demo.infoPage, 0);

    const Ogre::Vector3 frequencies(2.99f, 7.99f, 2.99f);
    // Each default is checked in two places, in the parameter's table row and as the value a new
    // demo holds, so the two can't drift apart.
    EXPECT_EQ(findLiveParameter("wallFrequencies")->defaultValue, frequencies);
    EXPECT_EQ(demo.parameters.vector("wallFrequencies"), frequencies);
    // A scalar parameter has its default in the x component of the same vector field that holds
    // the wall frequencies.
    EXPECT_FLOAT_EQ(findLiveParameter("lightThreshold")->defaultValue.x, 0.6f);
    EXPECT_FLOAT_EQ(demo.parameters.scalar("lightThreshold"), 0.6f);
    EXPECT_FLOAT_EQ(findLiveParameter("alphaPlaneDistance")->defaultValue.x, 0.1f);
    EXPECT_FLOAT_EQ(demo.parameters.scalar("alphaPlaneDistance"), 0.1f);
    EXPECT_FLOAT_EQ(findLiveParameter("displacementStrengths")->defaultValue.x, 1.0f);
    EXPECT_FLOAT_EQ(demo.parameters.scalar("displacementStrengths"), 1.0f);

    const char* const uniforms[] = {"wallFrequencies", "lightThreshold", "alphaPlaneDistance", "displacementStrengths"};
    // The table may be longer than this list; only its first four rows and their order are fixed.
    ASSERT_GE(liveParameterRows().size(), std::size(uniforms));
    for (size_t i = 0; i < std::size(uniforms); ++i)
        EXPECT_EQ(liveParameterRows()[i].uniform, uniforms[i]);
}

TEST(Catalogues, OnlyTheTwoBuildingsKeepTheirOwnMaterials)
{
    TestDemo demo;
    // Indexed by mesh row: 0 to 3 take the selected material, 4 and 5 don't.
    const bool expected[] = {true, true, true, true, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(demo.grid.meshUsesMaterials(i), expected[i]) << demo.grid.meshCatalogue[i].meshFile;
}

TEST(Catalogues, TheExtendedMaterialsFollowTheCataloguesOwn)
{
    const TestDemo demo(640, 480, true);
    // The catalogue's rows, the extended forms, then those forms following the facade.
    std::vector<MaterialEntry> expected;
    for (const MaterialRow& row : materialRows)
        expected.push_back({row.materialName, row.description});
    for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
        expected.push_back({row.materialName, row.description});
    for (const MaterialEntry& row : followingFacadeMaterialRows())
        expected.push_back(row);
    ASSERT_EQ(demo.grid.materialCatalogue.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const MaterialEntry& row = demo.grid.materialCatalogue[i];
        EXPECT_EQ(row.materialName, expected[i].materialName);
        EXPECT_EQ(row.description, expected[i].description);
        EXPECT_EQ(row.followsFacade, expected[i].followsFacade);
    }
    // The extended rows come after the plain ones, so start index 19 still selects the same
    // material.
    EXPECT_EQ(demo.grid.currentMaterialEntry().materialName, "VT_DiffuseCube_VariationTexturedRooms");
    // Every facade-following row is a form's of the catalogue, named after it.
    for (const MaterialEntry& row : followingFacadeMaterialRows()) {
        const std::string suffix = followingFacadeSuffix;
        // Strictly longer, so that the form left after cutting the suffix isn't empty and the
        // unsigned subtraction below can't wrap round.
        ASSERT_GT(row.materialName.size(), suffix.size());
        const std::string form = row.materialName.substr(0, row.materialName.size() - suffix.size());
        EXPECT_EQ(row.materialName.substr(form.size()), suffix);
        EXPECT_NE(demo.grid.materialRowNamed(form), -1) << row.materialName;
        EXPECT_EQ(objectSpaceFormOf(row.materialName), form);
    }

    // A name without the suffix comes back unchanged.
    EXPECT_EQ(objectSpaceFormOf("VT_DiffuseCube_CubeMapRooms"), "VT_DiffuseCube_CubeMapRooms");

    // The extended meshes after the six, only with --extended.
    const TestDemo plain;
    EXPECT_EQ(plain.grid.meshCatalogue.size(), 6u);
    ASSERT_EQ(demo.grid.meshCatalogue.size(), 6u + extendedMeshCatalogueRows().size());
    for (size_t i = 0; i < extendedMeshCatalogueRows().size(); ++i)
        EXPECT_EQ(demo.grid.meshCatalogue[6 + i].meshFile, extendedMeshCatalogueRows()[i].meshFile);
}
