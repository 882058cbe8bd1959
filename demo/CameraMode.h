#pragma once

#include <OgreVector.h>

namespace Ogre {
class Camera;
}

// Who steers the camera: the automatic orbit (freeCamera 0) or the user (freeCamera 1),
// and how many seconds the orbit has run, so it resumes where it was left.
struct CameraMode {
    int freeCamera = 0;
    float orbitTime = 0;
    // The orbit's radius over the mesh's own, which the panel's mouse wheel changes.
    float distance = 1;

    // In the automatic mode, runs the orbit dt seconds on and puts the camera on it,
    // looking at the target; the free camera is left alone.
    void updateOrbitCamera(Ogre::Camera* camera, float dt, const Ogre::Vector3& target, float radius);
};
