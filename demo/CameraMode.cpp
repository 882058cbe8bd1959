/*
 * Carries the camera round a target on a slowly rising and sinking circle, placed by the orbit
 * time gathered while the camera is automatic.
 */
#include "demo/CameraMode.h"

#include <OgreCamera.h>
#include <cmath>

void CameraMode::updateOrbitCamera(Ogre::Camera* camera, float dt, const Ogre::Vector3& target, float radius)
{
    if (freeCamera != 0)
        return;
    orbitTime += dt;
    // One turn takes 2 pi / 0.25, about 25 seconds. At time 0 the camera stands r along z from the
    // target and a quarter of r above it.
    const float t = orbitTime;
    const Ogre::Vector3& c = target;
    const float r = radius * distance;
    camera->setPosition(Ogre::Vector3(c.x + r * std::sin(0.25f * t), c.y + r * 0.25f * std::cos(0.11f * t),
                                      c.z + r * std::cos(0.25f * t)));
    camera->lookAt(target);
}
