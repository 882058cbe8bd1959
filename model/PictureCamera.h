#pragma once

#include <OgreVector.h>

// The camera the program's pictures of a building are taken from (render_building; the
// export states it for other engines): from the front right of its orbit, a little below
// the top, looking at the orbit's target, in units of the placed building. The camera is
// turned by the shortest arc from -z to the view direction (OGRE's lookAt with no fixed
// yaw axis), so it is rolled, not held upright.
const float pictureFieldOfViewDegrees = 45.0f;
const float pictureNearClip = 0.01f;
const float pictureFarClip = 200.0f;
// What the picture shows where there is no building (red, green, blue, 0 to 1).
const float pictureBackground[3] = {0.16f, 0.17f, 0.19f};

// A building of one's own is orbited round the middle of its bounds, this many times half
// their diagonal away (as the program's own meshes are, about 2.2 times the bounding
// sphere); an exported built-in mesh's camera is placed so too.
const float orbitPerRadius = 2.2f;

inline Ogre::Vector3 pictureEye(const Ogre::Vector3& orbitTarget, float orbitRadius)
{
    return orbitTarget + Ogre::Vector3(0.7f, 0.25f, 0.65f) * orbitRadius * 1.1f;
}
