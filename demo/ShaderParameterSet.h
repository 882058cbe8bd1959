#pragma once

#include <OgreVector.h>
#include <string>

#include "demo/ShaderDefaults.h"

namespace Ogre {
class Pass;
}

// The four live parameters of the fragment programs: for each, the value it starts from
// and returns to on every material selection, its current value and its constant's name.
struct ShaderParameterSet {
    Ogre::Vector3 defaultWallFrequencies = kDefaultWallFrequencies;
    Ogre::Vector3 currentWallFrequencies = kDefaultWallFrequencies;
    float defaultLightThreshold = kDefaultLightThreshold;
    float currentLightThreshold = kDefaultLightThreshold;
    float defaultAlphaPlaneDistance = kDefaultAlphaPlaneDistance;
    float currentAlphaPlaneDistance = kDefaultAlphaPlaneDistance;
    float defaultDisplacement = kDefaultDisplacement;
    float currentDisplacement = kDefaultDisplacement;
    std::string wallFrequenciesName = "wallFrequencies";
    std::string lightThresholdName = "lightThreshold";
    std::string alphaPlaneDistanceName = "alphaPlaneDistance";
    std::string displacementStrengthsName = "displacementStrengths";

    // Every current value back to its default.
    void reset();
    // Sets the current values the pass's fragment program declares; a null pass, or one
    // without a fragment program, receives nothing.
    void uploadTo(Ogre::Pass* pass) const;
};

// Whether the pass's fragment program has a named constant of that name.
bool passDeclares(Ogre::Pass* pass, const std::string& name);
