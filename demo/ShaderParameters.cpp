#include "demo/DemoApplication.h"

#include <cmath>

#include "demo/ParameterPass.h"
#include "input/InputDispatcher.h"

// A material that is missing, or has no technique or pass, receives nothing.
Ogre::Pass* DemoApplication::getParameterPass() const
{
    return findParameterPass(currentMaterialName());
}

namespace {
bool passDeclares(Ogre::Pass* pass, const std::string& name)
{
    if (!pass || !pass->hasFragmentProgram())
        return false;
    const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
    if (!parameters || !parameters->hasNamedParameters())
        return false;
    const Ogre::GpuConstantDefinitionMap& definitions = parameters->getConstantDefinitions().map;
    return definitions.find(name) != definitions.end();
}
}

bool DemoApplication::declaresParameter(const std::string& name) const
{
    return passDeclares(getParameterPass(), name);
}

void DemoApplication::uploadShaderParameters()
{
    Ogre::Pass* pass = getParameterPass();
    if (passDeclares(pass, wallFrequenciesName))
        pass->getFragmentProgramParameters()->setNamedConstant(wallFrequenciesName, currentWallFrequencies);
    if (passDeclares(pass, lightThresholdName))
        pass->getFragmentProgramParameters()->setNamedConstant(lightThresholdName, currentLightThreshold);
    if (passDeclares(pass, alphaPlaneDistanceName))
        pass->getFragmentProgramParameters()->setNamedConstant(alphaPlaneDistanceName, currentAlphaPlaneDistance);
    if (passDeclares(pass, displacementStrengthsName))
        pass->getFragmentProgramParameters()->setNamedConstant(
            displacementStrengthsName, Ogre::Vector3(currentDisplacement, 0, currentDisplacement));
}

void DemoApplication::resetShaderParameters()
{
    currentWallFrequencies = defaultWallFrequencies;
    currentLightThreshold = defaultLightThreshold;
    currentAlphaPlaneDistance = defaultAlphaPlaneDistance;
    currentDisplacement = defaultDisplacement;
}

void DemoApplication::processHeldKeys(float dt)
{
    InputDispatcher* input = InputDispatcher::getSingleton();
    if (meshUsesMaterials(currentMesh)) {
        if (input->isKeyDown(OIS::KC_T))
            currentAlphaPlaneDistance += 0.5f * dt;
        if (input->isKeyDown(OIS::KC_G))
            currentAlphaPlaneDistance -= 0.5f * dt;

        if (input->isKeyDown(OIS::KC_2))
            currentDisplacement += 0.75f * dt;
        if (input->isKeyDown(OIS::KC_1))
            currentDisplacement -= 0.75f * dt;
        if (!(currentDisplacement < 2))
            currentDisplacement = 2;
        if (!(currentDisplacement > 0))
            currentDisplacement = 0;

        if (input->isKeyDown(OIS::KC_Y))
            currentLightThreshold += 0.25f * dt;
        if (input->isKeyDown(OIS::KC_H))
            currentLightThreshold -= 0.25f * dt;
        if (!(currentLightThreshold < 1))
            currentLightThreshold = 1;
        if (!(currentLightThreshold > 0))
            currentLightThreshold = 0;

        // Rates are per second whatever the frame rate: x2 or x0.5 per second held.
        const float raise = std::pow(2.0f, dt);
        const float lower = std::pow(0.5f, dt);
        if (input->isKeyDown(OIS::KC_U))
            currentWallFrequencies.x *= raise;
        if (input->isKeyDown(OIS::KC_J))
            currentWallFrequencies.x *= lower;
        if (input->isKeyDown(OIS::KC_I))
            currentWallFrequencies.y *= raise;
        if (input->isKeyDown(OIS::KC_K))
            currentWallFrequencies.y *= lower;
        if (input->isKeyDown(OIS::KC_O))
            currentWallFrequencies.z *= raise;
        if (input->isKeyDown(OIS::KC_L))
            currentWallFrequencies.z *= lower;
    }
    if (input->isKeyDown(OIS::KC_LBRACKET))
        rotateGrid(90.0f * dt);
    if (input->isKeyDown(OIS::KC_RBRACKET))
        rotateGrid(-90.0f * dt);
}

void DemoApplication::setWallFrequencies(const Ogre::Vector3& frequencies)
{
    currentWallFrequencies = frequencies;
}
