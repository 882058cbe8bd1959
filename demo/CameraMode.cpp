#include "demo/CameraMode.h"

#include <OgreCamera.h>
#include <cmath>

namespace {
bool leavesAutomaticCamera(OIS::KeyCode key)
{
    switch (key) {
    case OIS::KC_C:
    case OIS::KC_W:
    case OIS::KC_A:
    case OIS::KC_S:
    case OIS::KC_D:
    case OIS::KC_UP:
    case OIS::KC_DOWN:
    case OIS::KC_LEFT:
    case OIS::KC_RIGHT:
    case OIS::KC_PGUP:
    case OIS::KC_PGDOWN:
        return true;
    default:
        return false;
    }
}
}

void CameraMode::followKey(OIS::KeyCode key)
{
    if (freeCamera == 1) {
        if (key == OIS::KC_C)
            freeCamera = 0;
    } else if (leavesAutomaticCamera(key)) {
        freeCamera = 1;
    }
}

void CameraMode::updateOrbitCamera(Ogre::Camera* camera, float dt, const Ogre::Vector3& target, float radius)
{
    if (freeCamera != 0)
        return;
    orbitTime += dt;
    const float t = orbitTime;
    const Ogre::Vector3& c = target;
    const float r = radius;
    camera->setPosition(Ogre::Vector3(c.x + r * std::sin(0.25f * t), c.y + r * 0.25f * std::cos(0.11f * t),
                                      c.z + r * std::cos(0.25f * t)));
    camera->lookAt(target);
}
