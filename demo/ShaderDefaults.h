#pragma once

#include <OgreVector.h>

// Where the live shader parameters start and return to on every material selection. The
// programs' default_params in media/programs/Vantorel.program hold the same numbers for a
// material that nobody tunes.
inline const Ogre::Vector3 kDefaultWallFrequencies(2.99f, 7.99f, 2.99f);
constexpr float kDefaultLightThreshold = 0.6f;
constexpr float kDefaultAlphaPlaneDistance = 0.1f;
constexpr float kDefaultDisplacement = 1.0f;
