#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "MaterialTestScene.h"
#include "common/LiveParameters.h"

namespace {

// What a material shows is in its name: the words that say it takes a live parameter. Every
// material with rooms takes the wall frequencies; of the catalogue's, two draw no rooms.
const std::map<std::string, std::vector<std::string>> kShownBy = {
    {"wallFrequencies", {}},
    {"lightThreshold", {"LightVariation", "NightRooms"}},
    {"alphaPlaneDistance", {"AlphaPlane", "DepthLayers"}},
    {"displacementStrengths", {"DisplacedWalls"}},
};
const char* const kWithoutRooms[] = {"Reflector", "VT_DiffuseCube"};

bool drawsRooms(const std::string& material)
{
    return std::find(std::begin(kWithoutRooms), std::end(kWithoutRooms), material) == std::end(kWithoutRooms);
}

bool shows(const std::string& material, const std::string& uniform)
{
    const std::vector<std::string>& words = kShownBy.at(uniform);
    if (words.empty())
        return drawsRooms(material);
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& word) { return material.find(word) != std::string::npos; });
}

// What the program's constant holds before anyone sets it: the live parameter's default,
// sent as the row says; the components past the value are 0.
std::vector<float> expectedDefault(const LiveParameter& row, size_t elements)
{
    const Ogre::Vector3 sent = row.sentAsVector == Ogre::Vector3::ZERO
                                   ? (row.components == 1 ? Ogre::Vector3(row.defaultValue.x, 0, 0) : row.defaultValue)
                                   : row.defaultValue.x * row.sentAsVector;
    std::vector<float> value(elements, 0.0f);
    for (size_t k = 0; k < std::min<size_t>(elements, 3); ++k)
        value[k] = sent[k];
    return value;
}

// The value a declared constant holds before anyone sets it, read from the parameters.
std::vector<float> defaultValue(const Ogre::GpuProgramParametersSharedPtr& parameters, const std::string& name)
{
    // The definition gives the constant's place in the shared float buffer and its width; the
    // floats are copied out, so the result doesn't depend on the buffer afterwards.
    const Ogre::GpuConstantDefinition& definition = parameters->getConstantDefinition(name);
    const float* values = parameters->getFloatPointer(definition.physicalIndex);
    return std::vector<float>(values, values + definition.elementSize);
}

}  // namespace

TEST(DeclaredConstants, EachParameterPassDeclaresExactlyWhatItsMaterialUses)
{
    MaterialTestScene scene;
    std::vector<std::string> materials = catalogueMaterialNames();
    for (const std::string& name : extendedMaterialNames())
        materials.push_back(name);
    materials.push_back("VantorelledBuilding");

    for (const std::string& material : materials) {
        SCOPED_TRACE(material);
        Ogre::Pass* pass = parameterPass(material);
        ASSERT_NE(pass, nullptr);
        ASSERT_TRUE(pass->hasFragmentProgram());
        const Ogre::GpuProgramParametersSharedPtr parameters = pass->getFragmentProgramParameters();
        const Ogre::GpuConstantDefinitionMap& declared = parameters->getConstantDefinitions().map;
        for (const LiveParameter& row : liveParameterRows()) {
            ASSERT_EQ(kShownBy.count(row.uniform), 1u) << row.uniform << ": which names show it?";
            const bool expected = shows(material, row.uniform);
            EXPECT_EQ(declared.count(row.uniform) == 1, expected) << row.uniform;
            if (!expected || declared.count(row.uniform) == 0)
                continue;
            const std::vector<float> value = defaultValue(parameters, row.uniform);
            const std::vector<float> wanted = expectedDefault(row, value.size());
            for (size_t k = 0; k < value.size(); ++k)
                EXPECT_FLOAT_EQ(value[k], wanted[k]) << row.uniform << "[" << k << "]";
        }
    }
}
