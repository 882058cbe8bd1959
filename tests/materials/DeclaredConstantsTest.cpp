#include <gtest/gtest.h>

#include <set>

#include "MaterialTestScene.h"

namespace {

// What each material's parameter pass must declare, from what the material shows.
struct Declared {
    const char* material;
    bool wallFrequencies;
    bool lightThreshold;
    bool alphaPlaneDistance;
    bool displacementStrengths;
};

const Declared kDeclared[] = {
    {"VT_Ceiling", true, false, false, false},
    {"VT_CeilingFloor", true, false, false, false},
    {"Reflector", false, false, false, false},
    {"VT_DiffuseCube", false, false, false, false},
    {"VT_DiffuseCube_Ceiling", true, false, false, false},
    {"VT_DiffuseCube_CeilingFloor", true, false, false, false},
    {"VT_UntexturedRooms", true, false, false, false},
    {"VT_DiffuseCube_UntexturedRooms", true, false, false, false},
    {"VT_UniformTexturedRooms", true, false, false, false},
    {"VT_DiffuseCube_UniformTexturedRooms", true, false, false, false},
    {"VT_CeilingTexturedRooms", true, false, false, false},
    {"VT_DiffuseCube_CeilingTexturedRooms", true, false, false, false},
    {"VT_FullyTexturedRooms", true, false, false, false},
    {"VT_DiffuseCube_FullyTexturedRooms", true, false, false, false},
    {"VT_DiffuseCube_FullyTexturedRooms64", true, false, false, false},
    {"VT_DiffuseCube_FullyTexturedRooms16", true, false, false, false},
    {"VT_DiffuseCube_FullyTexturedRooms_EarlyZOut", true, false, false, false},
    {"VT_DiffuseCube_FullyTexturedRooms_OtherTextures", true, false, false, false},
    {"VT_VariationTexturedRooms", true, false, false, false},
    {"VT_DiffuseCube_VariationTexturedRooms", true, false, false, false},
    {"VT_FullyTexturedRooms_LightVariation", true, true, false, false},
    {"VT_DiffuseCube_FullyTexturedRooms_LightVariation", true, true, false, false},
    {"VT_FullyTexturedRooms_AlphaPlane", true, false, true, false},
    {"VT_DiffuseCube_FullyTexturedRooms_AlphaPlane", true, false, true, false},
    {"VT_FullyTexturedRooms_AlphaPlane_LightVariation", true, true, true, false},
    {"VT_DiffuseCube_FullyTexturedRooms_AlphaPlane_LightVariation", true, true, true, false},
    {"VT_DiffuseCube_FullyTexturedRooms_AlphaPlane_LightVariation_OtherTextures", true, true, true, false},
    {"VT_FullyTexturedRooms_DisplacedWalls", true, false, false, true},
    {"VT_DiffuseCube_FullyTexturedRooms_DisplacedWalls", true, false, false, true},
    {"VantorelledBuilding", true, false, false, false},
    {"VT_DiffuseCube_CubeMapRooms", true, false, false, false},
    {"VT_DiffuseCube_ProjectedRoomImages", true, false, false, false},
    {"VT_DiffuseCube_DepthLayers", true, false, true, false},
    {"VT_NightRooms", true, true, false, false},
    {"VT_NightRooms_DepthLayers", true, true, true, false},
    {"VT_DiffuseCube_FullyTexturedRooms_FollowingFacade", true, false, false, false},
    {"VT_DiffuseCube_CubeMapRooms_FollowingFacade", true, false, false, false},
    {"VT_DiffuseCube_ProjectedRoomImages_FollowingFacade", true, false, false, false},
    {"VT_DiffuseCube_DepthLayers_FollowingFacade", true, false, true, false},
    {"VT_NightRooms_FollowingFacade", true, true, false, false},
    {"VT_NightRooms_DepthLayers_FollowingFacade", true, true, true, false},
    {"VT_DiffuseCube_VariationTexturedRooms_FollowingFacade", true, false, false, false},
};

// The value a declared constant holds before anyone sets it, read from the parameters.
std::vector<float> defaultValue(const Ogre::GpuProgramParametersSharedPtr& parameters, const std::string& name)
{
    const Ogre::GpuConstantDefinition& definition = parameters->getConstantDefinition(name);
    const float* values = parameters->getFloatPointer(definition.physicalIndex);
    return std::vector<float>(values, values + definition.elementSize);
}

}  // namespace

TEST(DeclaredConstants, EachParameterPassDeclaresExactlyWhatItsMaterialUses)
{
    MaterialTestScene scene;
    std::set<std::string> tabled;
    for (const Declared& row : kDeclared)
        tabled.insert(row.material);
    for (const std::string& name : catalogueMaterialNames())
        EXPECT_EQ(tabled.count(name), 1u) << name << " is in the catalogue but not in this table";
    for (const std::string& name : extendedMaterialNames())
        EXPECT_EQ(tabled.count(name), 1u) << name << " is in the extended catalogue but not in this table";

    const std::pair<std::string, std::vector<float>> defaults[] = {
        {"wallFrequencies", {2.99f, 7.99f, 2.99f, 0.0f}},
        {"lightThreshold", {0.6f, 0.0f, 0.0f, 0.0f}},
        {"alphaPlaneDistance", {0.1f, 0.0f, 0.0f, 0.0f}},
        {"displacementStrengths", {1.0f, 0.0f, 1.0f, 0.0f}},
    };
    for (const Declared& row : kDeclared) {
        SCOPED_TRACE(row.material);
        Ogre::Pass* pass = parameterPass(row.material);
        ASSERT_NE(pass, nullptr);
        ASSERT_TRUE(pass->hasFragmentProgram());
        const Ogre::GpuProgramParametersSharedPtr parameters = pass->getFragmentProgramParameters();
        const Ogre::GpuConstantDefinitionMap& declared = parameters->getConstantDefinitions().map;
        const bool expected[] = {row.wallFrequencies, row.lightThreshold, row.alphaPlaneDistance,
                                 row.displacementStrengths};
        for (size_t i = 0; i < 4; ++i) {
            const std::string& name = defaults[i].first;
            EXPECT_EQ(declared.count(name) == 1, expected[i]) << name;
            if (!expected[i] || declared.count(name) == 0)
                continue;
            const std::vector<float> value = defaultValue(parameters, name);
            for (size_t k = 0; k < value.size(); ++k)
                EXPECT_FLOAT_EQ(value[k], defaults[i].second[k]) << name << "[" << k << "]";
        }
    }
}
