/*
 * Holds the tunable constants of the fragment programs in one table and finds a row by its exact
 * uniform name. The table is built on the first call and kept for the run, so the references and
 * pointers handed out stay valid.
 */
#include "common/LiveParameters.h"

#include "common/RoomGrid.h"

// With multiply and a rate of 2, a wall frequency raised for three seconds grows eightfold. With
// add and a rate of 0.25, the light threshold climbs from 0.6 to its limit of 1 in 1.6 seconds. A
// wall displacement of 1.5 is sent as the vector (1.5, 0, 1.5).
const std::vector<LiveParameter>& liveParameterRows()
{
    // The wall frequencies' default is the room grid's (common/RoomGrid.h), which the media step
    // also writes into the programs' default_params, for a material that nobody tunes.
    static const std::vector<LiveParameter> rows = {
        {"Wall frequencies", wallFrequenciesUniform, 3, defaultRoomFrequencies,
         {{OIS::KC_U, OIS::KC_J}, {OIS::KC_I, OIS::KC_K}, {OIS::KC_O, OIS::KC_L}}, 2.0f, HeldKeyChange::multiply,
         std::nullopt, "UJIKOL: change wall frequencies", {"YZ-walls", "XZ-walls", "XY-walls"}, Ogre::Vector3::ZERO},
        {"Light threshold", "lightThreshold", 1, Ogre::Vector3(0.6f, 0, 0), {{OIS::KC_Y, OIS::KC_H}}, 0.25f,
         HeldKeyChange::add, ValueLimits{0, 1}, "YH: change light threshold", {}, Ogre::Vector3::ZERO},
        {"Alpha plane distance", "alphaPlaneDistance", 1, Ogre::Vector3(0.1f, 0, 0), {{OIS::KC_T, OIS::KC_G}}, 0.5f,
         HeldKeyChange::add, std::nullopt, "TG: change alpha plane distance", {}, Ogre::Vector3::ZERO},
        {"Wall displacement", "displacementStrengths", 1, Ogre::Vector3(1.0f, 0, 0), {{OIS::KC_2, OIS::KC_1}}, 0.75f,
         HeldKeyChange::add, ValueLimits{0, 2}, "12: change wall displacement", {}, Ogre::Vector3(1, 0, 1)},
    };
    return rows;
}

const LiveParameter* findLiveParameter(const std::string& uniform)
{
    for (const LiveParameter& row : liveParameterRows()) {
        if (row.uniform == uniform)
            return &row;
    }
    return nullptr;
}
