/*
 * Tunes the shader parameters of the current material from the keyboard and sends them to its
 * pass. The pass is looked up by material name on each call, so nothing here has to be told when
 * the selection changes. processHeldKeys() changes only the stored values; they reach the program
 * when uploadShaderParameters() runs.
 */
#include "demo/DemoApplication.h"

#include <cmath>

#include "demo/ParameterPass.h"
#include "input/InputDispatcher.h"

// A material that is missing, or has no technique or pass, receives nothing.
Ogre::Pass* DemoApplication::getParameterPass() const
{
    return findParameterPass(currentMaterialName());
}

bool DemoApplication::declaresParameter(const std::string& name) const
{
    return passDeclares(getParameterPass(), name);
}

void DemoApplication::uploadShaderParameters()
{
    parameters.uploadTo(getParameterPass());
}

void DemoApplication::processHeldKeys(float dt)
{
    InputDispatcher* input = InputDispatcher::getSingleton();
    if (meshUsesMaterials(grid.currentMesh)) {
        // Seconds times a rate per second: a key held for 0.2 s moves this by 0.1. Unlike the next
        // two values it gets no bounds here.
        if (input->isKeyDown(OIS::KC_T))
            parameters.currentAlphaPlaneDistance += 0.5f * dt;
        if (input->isKeyDown(OIS::KC_G))
            parameters.currentAlphaPlaneDistance -= 0.5f * dt;

        if (input->isKeyDown(OIS::KC_2))
            parameters.currentDisplacement += 0.75f * dt;
        if (input->isKeyDown(OIS::KC_1))
            parameters.currentDisplacement -= 0.75f * dt;
        // Runs whether or not a key is down, so a value set elsewhere is also brought into 0 to 2.
        // The negated tests turn NaN into 2.
        if (!(parameters.currentDisplacement < 2))
            parameters.currentDisplacement = 2;
        if (!(parameters.currentDisplacement > 0))
            parameters.currentDisplacement = 0;

        if (input->isKeyDown(OIS::KC_Y))
            parameters.currentLightThreshold += 0.25f * dt;
        if (input->isKeyDown(OIS::KC_H))
            parameters.currentLightThreshold -= 0.25f * dt;
        if (!(parameters.currentLightThreshold < 1))
            parameters.currentLightThreshold = 1;
        if (!(parameters.currentLightThreshold > 0))
            parameters.currentLightThreshold = 0;

        // Rates are per second whatever the frame rate: x2 or x0.5 per second held.
        const float raise = std::pow(2.0f, dt);
        // Holding both keys of a pair leaves its frequency as it was, since 2^dt * 0.5^dt = 1.
        // Scaling also keeps the sign, and a frequency of 0 stays 0.
        const float lower = std::pow(0.5f, dt);
        if (input->isKeyDown(OIS::KC_U))
            parameters.currentWallFrequencies.x *= raise;
        if (input->isKeyDown(OIS::KC_J))
            parameters.currentWallFrequencies.x *= lower;
        if (input->isKeyDown(OIS::KC_I))
            parameters.currentWallFrequencies.y *= raise;
        if (input->isKeyDown(OIS::KC_K))
            parameters.currentWallFrequencies.y *= lower;
        if (input->isKeyDown(OIS::KC_O))
            parameters.currentWallFrequencies.z *= raise;
        if (input->isKeyDown(OIS::KC_L))
            parameters.currentWallFrequencies.z *= lower;
    }
    // Outside the material check, so the grid turns whatever mesh it shows.
    if (input->isKeyDown(OIS::KC_LBRACKET))
        rotateGrid(90.0f * dt);
    if (input->isKeyDown(OIS::KC_RBRACKET))
        rotateGrid(-90.0f * dt);
}

void DemoApplication::setWallFrequencies(const Ogre::Vector3& frequencies)
{
    parameters.currentWallFrequencies = frequencies;
}
