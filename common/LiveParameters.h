#pragma once

#include <OIS/OISKeyboard.h>
#include <OgreVector.h>
#include <optional>
#include <string>
#include <vector>

// The live parameters of the fragment programs, one row each: the held keys, the upload,
// the reset and the overlay all read these rows, so a parameter is added here and used
// in the program. Values are kept as Ogre::Vector3; a one-component parameter uses x.

enum class HeldKeyChange {
    add,      // raise adds rate per second held, lower subtracts it
    multiply, // raise multiplies by rate per second held, lower divides by it
};

// One component's pair of keys.
struct HeldKeyPair {
    OIS::KeyCode raise;
    OIS::KeyCode lower;
};

struct ValueLimits {
    float lowest;
    float highest;
};

struct LiveParameter {
    std::string label;              // overlay: "<label>: <value>"
    std::string uniform;            // the fragment program's named constant
    int components;                 // 1 or 3
    Ogre::Vector3 defaultValue;     // where every material selection puts it back
    std::vector<HeldKeyPair> keys;  // one pair per component
    float rate;
    HeldKeyChange change;
    std::optional<ValueLimits> limits;
    std::string keyHelp;                     // the overlay's key line, e.g. "YH: change light threshold"
    std::vector<std::string> componentLabels; // overlay: one line per component under the label
    // How a one-component value is sent as a Vector3 (value times this); zero: as one float.
    Ogre::Vector3 sentAsVector;
};

const std::vector<LiveParameter>& liveParameterRows();

// The row of that uniform, or null.
const LiveParameter* findLiveParameter(const std::string& uniform);

// The benchmark sets this one directly.
inline const char* const wallFrequenciesUniform = "wallFrequencies";
