#pragma once

#include <OIS/OISKeyboard.h>
#include <OgreVector.h>
#include <functional>
#include <string>
#include <vector>

#include "common/LiveParameters.h"

namespace Ogre {
class Pass;
}

// The current values of the live parameters (one per row of liveParameterRows(), in
// that order) and the pass that receives them: tuned from held keys, reset on every
// material selection and uploaded every frame.
class ShaderParameterSet {
public:
    ShaderParameterSet();

    const Ogre::Vector3& vector(const std::string& uniform) const;
    float scalar(const std::string& uniform) const { return vector(uniform).x; }
    void setVector(const std::string& uniform, const Ogre::Vector3& value);
    void setScalar(const std::string& uniform, float value);
    const std::vector<Ogre::Vector3>& values() const { return current; }

    // Every current value back to its default.
    void reset();
    // The pass of the newly selected material, looked up once per selection.
    void usePass(Ogre::Pass* parameterPass) { pass = parameterPass; }
    Ogre::Pass* getParameterPass() const { return pass; }
    bool declaresParameter(const std::string& uniform) const;
    // Per row, whether the pass's program declares it.
    std::vector<bool> declaredRows() const;
    // Moves the values whose keys are held, at their rates per second, within their limits.
    void processHeldKeys(const std::function<bool(OIS::KeyCode)>& isKeyDown, float dt);
    // Sets the values the pass's program declares; a pass without one receives nothing.
    void upload() const;

private:
    Ogre::Vector3& at(const std::string& uniform);

    std::vector<Ogre::Vector3> current;
    Ogre::Pass* pass = nullptr;
};

// Whether the pass's fragment program has a named constant of that name.
bool passDeclares(Ogre::Pass* pass, const std::string& name);
