/*
 * Follows the live parameters from key to shader. Start values are written into demo.parameters,
 * holdKeys or renderFrame lets frames pass, and the result is read either from demo.parameters or
 * from the constants in the last pass of the selected material. Upload tests put a test material's
 * name into catalogue row 19 and then select that row. Selecting resets the parameters, so values
 * are set after it, never before.
 */
#include <string>
#include <vector>

#include "CoreTestDemo.h"

// The four live parameters: tuning with held keys at given frame times, and their upload
// into the fragment programs of the real GL render system.

namespace {
using ShaderParameters = StartedDemo;

struct Values {
    Ogre::Vector3 frequencies;
    float threshold;
    float alphaPlane;
    float displacement;
};

// The state that selecting a material restores. The expected numbers in the cases below are worked
// out from these.
const Values defaults = {{2.99f, 7.99f, 2.99f}, 0.6f, 0.1f, 1.0f};

// The frequencies are scaled by keys, so their tolerance is relative, which needs expected values
// above zero. The other three change by addition and get a fixed tolerance.
void expectValues(const TestDemo& demo, const Values& expected)
{
    EXPECT_NEAR(demo.parameters.vector("wallFrequencies").x, expected.frequencies.x, 1e-4f * expected.frequencies.x);
    EXPECT_NEAR(demo.parameters.vector("wallFrequencies").y, expected.frequencies.y, 1e-4f * expected.frequencies.y);
    EXPECT_NEAR(demo.parameters.vector("wallFrequencies").z, expected.frequencies.z, 1e-4f * expected.frequencies.z);
    EXPECT_NEAR(demo.parameters.scalar("lightThreshold"), expected.threshold, 1e-5f);
    EXPECT_NEAR(demo.parameters.scalar("alphaPlaneDistance"), expected.alphaPlane, 1e-5f);
    EXPECT_NEAR(demo.parameters.scalar("displacementStrengths"), expected.displacement, 1e-5f);
}

void setValues(TestDemo& demo, const Values& values)
{
    demo.parameters.setVector("wallFrequencies", values.frequencies);
    demo.parameters.setScalar("lightThreshold", values.threshold);
    demo.parameters.setScalar("alphaPlaneDistance", values.alphaPlane);
    demo.parameters.setScalar("displacementStrengths", values.displacement);
}

Ogre::Pass* passOf(const std::string& materialName, unsigned short index)
{
    return Ogre::MaterialManager::getSingleton().getByName(materialName)->getTechnique(0)->getPass(index);
}

// This is the pass that receives the uploads. Its index comes from the pass count, as the test
// materials have different numbers of passes.
Ogre::Pass* lastPassOf(const std::string& materialName)
{
    Ogre::Technique* technique = Ogre::MaterialManager::getSingleton().getByName(materialName)->getTechnique(0);
    return technique->getPass(technique->getNumPasses() - 1);
}

// The floats a pass's fragment program parameters hold for a name; empty when the
// program does not declare it.
std::vector<float> heldValues(Ogre::Pass* pass, const std::string& name, size_t count)
{
    // Looks the constant up by name and reads from its place in the parameter object's float
    // buffer, so this shows what was handed over for the program, not what a shader computed. The
    // count comes from the caller and must not exceed what the constant holds.
    const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
    const Ogre::GpuConstantDefinition* definition = parameters->_findNamedConstantDefinition(name);
    if (!definition)
        return {};
    const float* values = parameters->getFloatPointer(definition->physicalIndex);
    return std::vector<float>(values, values + count);
}
}

// Three parameters change by a fixed amount per second: T and G move the alpha plane by 0.5, 2 and
// 1 the displacement by 0.75, Y and H the threshold by 0.25. Two seconds of 2 would give 1 + 1.5 =
// 2.5 and stop at 2. The displacement stays within 0 to 2 and the threshold within 0 to 1, while
// the alpha plane shows no limit: it reaches -0.4 and 5.1 here.
TEST_F(ShaderParameters, HeldKeysTuneAtTheirRatesWithinTheirLimits)
{
    struct Case {
        const char* what;
        int mesh;
        Values start;
        std::vector<OIS::KeyCode> keys;
        int frames;
        float dt;
        Values expected;
        float rotationDegrees;
    };
    const Ogre::Vector3 f = defaults.frequencies;
    const Case cases[] = {
        {"T 1 s", 0, defaults, {OIS::KC_T}, 4, 0.25f, {f, 0.6f, 0.6f, 1}, 0},
        {"T 1 s in ten frames", 0, defaults, {OIS::KC_T}, 10, 0.1f, {f, 0.6f, 0.6f, 1}, 0},
        {"G 1 s goes below zero", 0, defaults, {OIS::KC_G}, 4, 0.25f, {f, 0.6f, -0.4f, 1}, 0},
        {"T 10 s has no upper limit", 0, defaults, {OIS::KC_T}, 4, 2.5f, {f, 0.6f, 5.1f, 1}, 0},
        {"T and G nearly cancel", 0, defaults, {OIS::KC_T, OIS::KC_G}, 4, 0.25f, defaults, 0},
        {"2 for 1 s", 0, defaults, {OIS::KC_2}, 2, 0.5f, {f, 0.6f, 0.1f, 1.75f}, 0},
        {"2 for 2 s stops at 2", 0, defaults, {OIS::KC_2}, 4, 0.5f, {f, 0.6f, 0.1f, 2}, 0},
        {"2 for 8 s stays at 2", 0, defaults, {OIS::KC_2}, 16, 0.5f, {f, 0.6f, 0.1f, 2}, 0},
        {"1 for 2 s stops at 0", 0, defaults, {OIS::KC_1}, 4, 0.5f, {f, 0.6f, 0.1f, 0}, 0},
        {"1 and 2 nearly cancel", 0, defaults, {OIS::KC_1, OIS::KC_2}, 4, 0.25f, defaults, 0},
        {"Y for 1 s", 0, defaults, {OIS::KC_Y}, 4, 0.25f, {f, 0.85f, 0.1f, 1}, 0},
        {"Y for 2 s stops at 1", 0, defaults, {OIS::KC_Y}, 4, 0.5f, {f, 1, 0.1f, 1}, 0},
        {"H for 4 s stops at 0", 0, defaults, {OIS::KC_H}, 4, 1, {f, 0, 0.1f, 1}, 0},
        {"limits hold with no key", 0, {f, -0.5f, 0.1f, 3}, {}, 1, 0.1f, {f, 0, 0.1f, 2}, 0},
        {"limits hold with no key, from the other side", 0, {f, 1.5f, 0.1f, -1}, {}, 1, 0.1f, {f, 1, 0.1f, 0}, 0},
        {"U 1 s doubles x", 0, defaults, {OIS::KC_U}, 4, 0.25f, {{5.98f, 7.99f, 2.99f}, 0.6f, 0.1f, 1}, 0},
        {"U 1 s in one frame", 0, defaults, {OIS::KC_U}, 1, 1, {{5.98f, 7.99f, 2.99f}, 0.6f, 0.1f, 1}, 0},
        {"J 1 s halves x", 0, defaults, {OIS::KC_J}, 4, 0.25f, {{1.495f, 7.99f, 2.99f}, 0.6f, 0.1f, 1}, 0},
        {"I 2 s", 0, defaults, {OIS::KC_I}, 4, 0.5f, {{2.99f, 31.96f, 2.99f}, 0.6f, 0.1f, 1}, 0},
        {"K 1 s", 0, defaults, {OIS::KC_K}, 2, 0.5f, {{2.99f, 3.995f, 2.99f}, 0.6f, 0.1f, 1}, 0},
        {"O 1 s", 0, defaults, {OIS::KC_O}, 4, 0.25f, {{2.99f, 7.99f, 5.98f}, 0.6f, 0.1f, 1}, 0},
        {"L 3 s", 0, defaults, {OIS::KC_L}, 3, 1, {{2.99f, 7.99f, 0.37375f}, 0.6f, 0.1f, 1}, 0},
        {"U and J nearly cancel", 0, defaults, {OIS::KC_U, OIS::KC_J}, 4, 0.25f, defaults, 0},
        {"[ 1 s", 0, defaults, {OIS::KC_LBRACKET}, 4, 0.25f, defaults, 90},
        {"] 0.5 s", 0, defaults, {OIS::KC_RBRACKET}, 2, 0.25f, defaults, -45},
        {"[ and ] cancel", 0, defaults, {OIS::KC_LBRACKET, OIS::KC_RBRACKET}, 4, 0.25f, defaults, 0},
        {"dt 0 changes nothing", 0, defaults, {OIS::KC_T, OIS::KC_2, OIS::KC_Y, OIS::KC_U, OIS::KC_LBRACKET}, 3, 0,
         defaults, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters. Selecting the mesh gives unrotated nodes, so the roll of one case
        // does not add to the next, and selecting the material resets the parameters, so the start
        // values have to come last.
        demo.grid.selectMesh(c.mesh);
        demo.selectMaterial(19);
        setValues(demo, c.start);
        holdKeys(demo, c.keys, c.frames, c.dt);
        expectValues(demo, c.expected);
        const Ogre::Quaternion roll(Ogre::Degree(c.rotationDegrees), Ogre::Vector3::UNIT_Z);
        EXPECT_TRUE(demo.grid.gridNodes[0]->getOrientation().equals(roll, Ogre::Degree(0.1f)))
            << demo.grid.gridNodes[0]->getOrientation();
    }
}

TEST_F(ShaderParameters, TheBuildingsTakeNoTuningButStillRotate)
{
    // The keys are held one at a time below. Held together, opposite keys such as T and G would
    // nearly cancel and could hide that tuning took place.
    const std::vector<OIS::KeyCode> allParameterKeys = {OIS::KC_T, OIS::KC_G, OIS::KC_2, OIS::KC_1,
                                                        OIS::KC_Y, OIS::KC_H, OIS::KC_U, OIS::KC_J,
                                                        OIS::KC_I, OIS::KC_K, OIS::KC_O, OIS::KC_L};
    // Out-of-range values show that not even the limits are applied.
    const Values start = {{4, 5, 6}, 1.5f, 0.3f, 3};
    for (int mesh : {4, 5}) {
        SCOPED_TRACE(demo.grid.meshCatalogue[mesh].meshFile);
        demo.grid.selectMesh(mesh);
        for (OIS::KeyCode key : allParameterKeys) {
            SCOPED_TRACE(int(key));
            setValues(demo, start);
            holdKeys(demo, {key}, 2, 0.5f);
            expectValues(demo, start);
        }
        // Two frames of 0.25 s at 90 degrees per second make 45 degrees. This also proves that
        // held keys do reach the demo on a building, so the unchanged parameters above are not due
        // to lost input.
        holdKeys(demo, {OIS::KC_LBRACKET}, 2, 0.25f);
        const Ogre::Quaternion roll(Ogre::Degree(45), Ogre::Vector3::UNIT_Z);
        EXPECT_TRUE(demo.grid.gridNodes[0]->getOrientation().equals(roll, Ogre::Degree(0.1f)));
    }
}

TEST_F(ShaderParameters, ChangingMaterialResetsButMeshAndGridSizeKeep)
{
    const Values tuned = {{4, 5, 6}, 0.3f, 0.7f, 1.5f};
    struct Case {
        OIS::KeyCode key;
        bool resets;
    };
    // The first two keys change the material, the other four the mesh or the grid size.
    const Case cases[] = {{OIS::KC_PERIOD, true}, {OIS::KC_COMMA, true}, {OIS::KC_M, false},
                          {OIS::KC_N, false},     {OIS::KC_B, false},     {OIS::KC_V, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        // Mesh 1 takes materials, and a step either way from it does not reach a building, where a
        // material key would reset nothing.
        demo.grid.selectMesh(1);
        setValues(demo, tuned);
        demo.keyboard.tap(c.key);
        // A frame time of 0 lets the tapped command act while tuning by held keys would add
        // nothing. The tuned values lie within the limits, so the frame does not clamp them
        // either.
        demo.renderFrame(0);
        expectValues(demo, c.resets ? defaults : tuned);
    }
}

TEST_F(ShaderParameters, UploadFillsTheDeclaredConstantsOfTheLastPass)
{
    const Values tuned = {{4, 5, 6}, 0.25f, -0.5f, 1.5f};
    struct Case {
        const char* material;
        Values values;
        std::vector<float> frequencies;
        std::vector<float> threshold;
        std::vector<float> alphaPlane;
        std::vector<float> displacement;
    };
    // An empty list means that the program does not declare the constant. The displacement is one
    // number in the demo but three in the shader, with the middle one zero: 1.5 is uploaded as
    // (1.5, 0, 1.5).
    const Case cases[] = {
        {"CoreTest/AllFour", defaults, {2.99f, 7.99f, 2.99f}, {0.6f}, {0.1f}, {1, 0, 1}},
        {"CoreTest/AllFour", tuned, {4, 5, 6}, {0.25f}, {-0.5f}, {1.5f, 0, 1.5f}},
        {"CoreTest/LightThresholdOnly", tuned, {}, {0.25f}, {}, {}},
        {"CoreTest/FrequenciesAndDisplacement", tuned, {4, 5, 6}, {}, {}, {1.5f, 0, 1.5f}},
        {"CoreTest/TwoPasses", tuned, {}, {0.25f}, {}, {}},
        {"CoreTest/TwoPasses", defaults, {}, {0.6f}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        // Changing the name in the catalogue does nothing by itself; the selection after it puts
        // the material on and makes its last pass the target of uploads.
        demo.grid.materialCatalogue[19].materialName = c.material;
        demo.selectMaterial(19);
        setValues(demo, c.values);
        // Called directly rather than through a frame, so neither keys nor limits play a part in
        // what arrives.
        demo.uploadShaderParameters();

        Ogre::Pass* pass = lastPassOf(c.material);
        EXPECT_EQ(demo.parameters.getParameterPass(), pass);
        EXPECT_EQ(heldValues(pass, "wallFrequencies", 3), c.frequencies);
        EXPECT_EQ(heldValues(pass, "lightThreshold", 1), c.threshold);
        EXPECT_EQ(heldValues(pass, "alphaPlaneDistance", 1), c.alphaPlane);
        EXPECT_EQ(heldValues(pass, "displacementStrengths", 3), c.displacement);
        // What the demo reports as declared has to agree with what was found in the program
        // itself.
        EXPECT_EQ(demo.parameters.declaresParameter("wallFrequencies"), !c.frequencies.empty());
        EXPECT_EQ(demo.parameters.declaresParameter("lightThreshold"), !c.threshold.empty());
        EXPECT_EQ(demo.parameters.declaresParameter("alphaPlaneDistance"), !c.alphaPlane.empty());
        EXPECT_EQ(demo.parameters.declaresParameter("displacementStrengths"), !c.displacement.empty());
    }

    // The first pass of the two keeps the values of its script.
    Ogre::Pass* first = passOf("CoreTest/TwoPasses", 0);
    // The order of the cases matters for these checks. The script's threshold of 0.25 and
    // displacement of 1.5 equal the tuned values, but the last upload for this material used the
    // defaults. Had it also reached the first pass, 0.6 and 1 would be found here.
    EXPECT_EQ(heldValues(first, "wallFrequencies", 3), (std::vector<float>{11, 12, 13}));
    EXPECT_EQ(heldValues(first, "lightThreshold", 1), std::vector<float>{0.25f});
    EXPECT_EQ(heldValues(first, "alphaPlaneDistance", 1), std::vector<float>{0.75f});
    EXPECT_EQ(heldValues(first, "displacementStrengths", 3), (std::vector<float>{1.5f, 0, 1.5f}));
}

TEST_F(ShaderParameters, AMaterialWithoutFragmentProgramReceivesNothing)
{
    demo.grid.materialCatalogue[19].materialName = "CoreTest/NoFragmentProgram";
    demo.selectMaterial(19);
    Ogre::Pass* pass = lastPassOf("CoreTest/NoFragmentProgram");
    // Guards the test's premise: with a fragment program present, the checks below would prove
    // nothing about its absence.
    ASSERT_FALSE(pass->hasFragmentProgram());
    for (const std::string& name : {"wallFrequencies", "lightThreshold", "alphaPlaneDistance", "displacementStrengths"})
        EXPECT_FALSE(demo.parameters.declaresParameter(name)) << name;
    // The upload is tried alone before a whole frame, so a failure here points at the upload and
    // not at rendering.
    EXPECT_NO_THROW(demo.uploadShaderParameters());
    EXPECT_TRUE(demo.renderFrame(0.016f));
    EXPECT_FALSE(pass->hasFragmentProgram());
}

TEST_F(ShaderParameters, EveryFrameUploadsTheCurrentValues)
{
    demo.grid.materialCatalogue[19].materialName = "CoreTest/AllFour";
    demo.selectMaterial(19);
    Ogre::Pass* pass = lastPassOf("CoreTest/AllFour");
    // The material is selected once and the values change twice, so the second round passes only
    // if the frame itself uploads. Both thresholds, and the displacements 1.2 and 1.9 made from
    // them, lie within the limits; otherwise the frame would clamp them and the exact comparison
    // would fail.
    for (float threshold : {0.2f, 0.9f}) {
        demo.parameters.setScalar("lightThreshold", threshold);
        demo.parameters.setScalar("displacementStrengths", threshold + 1);
        demo.renderFrame(0.016f);
        EXPECT_EQ(heldValues(pass, "lightThreshold", 1), std::vector<float>{threshold});
        EXPECT_EQ(heldValues(pass, "displacementStrengths", 3), (std::vector<float>{threshold + 1, 0, threshold + 1}));
    }
}

TEST_F(ShaderParameters, WhileABenchmarkRunsKeysDoNotTuneButValuesAreStillUploaded)
{
    demo.grid.materialCatalogue[19].materialName = "CoreTest/AllFour";
    demo.selectMaterial(19);
    demo.keyboard.tap(OIS::KC_F5);
    demo.renderFrame(0.016f);
    ASSERT_NE(demo.benchmark, nullptr);
    // The run starts on a building; key commands still act, so go back to a mesh that
    // takes materials, where held keys would otherwise tune.
    demo.keyboard.tap(OIS::KC_M);
    // Both taps are made before a single frame handles them. From mesh 4 the two steps pass 5 and
    // wrap to 0.
    demo.keyboard.tap(OIS::KC_M);
    demo.renderFrame(0.016f);
    ASSERT_EQ(demo.grid.currentMesh, 0);
    ASSERT_NE(demo.benchmark, nullptr);

    // These values are within the limits, so a frame has no reason to clamp them and any
    // difference must come from tuning.
    const Values start = {{4, 5, 6}, 0.3f, 0.2f, 1.5f};
    setValues(demo, start);
    // No key here has its opposite held, so nothing could cancel out. Over these two seconds T
    // alone would otherwise move the alpha plane from 0.2 to 1.2, and the bracket would turn the
    // grid by 180 degrees.
    holdKeys(demo,
             {OIS::KC_T, OIS::KC_2, OIS::KC_Y, OIS::KC_U, OIS::KC_I, OIS::KC_O, OIS::KC_LBRACKET}, 4, 0.5f);
    // The run must still be going after these frames. Had it ended on the way, the unchanged
    // values would say nothing about a running benchmark.
    ASSERT_NE(demo.benchmark, nullptr);
    expectValues(demo, start);
    EXPECT_EQ(demo.grid.gridNodes[0]->getOrientation(), Ogre::Quaternion::IDENTITY);
    Ogre::Pass* pass = lastPassOf("CoreTest/AllFour");
    // The start values were set after the run began, so finding them in the program shows that
    // uploads go on during it.
    EXPECT_EQ(heldValues(pass, "lightThreshold", 1), std::vector<float>{0.3f});
    EXPECT_EQ(heldValues(pass, "wallFrequencies", 3), (std::vector<float>{4, 5, 6}));
}
