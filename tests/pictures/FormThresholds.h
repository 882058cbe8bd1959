#pragma once

#include <string>
#include <vector>

#include "RoomAgreement.h"

// What a facade-following form must reach against real polygon rooms on a building whose
// rooms were laid at import: the test of such buildings and rooms_vs_polygons both hold the
// forms to these.
struct FormThreshold {
    Agreement eachCamera;  // every camera's figures
    double meanPlanes;     // the planes found, mean over the cameras
};

// The fully textured rooms, whose pictures are the polygon rooms' own textures.
extern const char* const kAtlasFollowingFacade;

// Against the polygon rooms in the fully textured rooms' textures (BuildingRooms), by material
// name; an object-space form is held as its facade-following form is, so a form that does
// not follow the facade can be shown to fail.
FormThreshold formThreshold(const std::string& material);

// Against polygon rooms in the form's own pictures (FormRooms), every form alike.
extern const FormThreshold kOwnPicturesLeast;

// A form's figures from each camera held to its threshold.
struct Verdict {
    bool holds = true;
    std::string shortOf;  // where it falls short, e.g. "close: planes 0.171 < 0.920"
};
Verdict verdictOf(const FormThreshold& least, const std::vector<std::string>& cameras,
                  const std::vector<Agreement>& figures);

// "every camera planes >= 0.92, edges >= 0.95; mean planes >= 0.95"
std::string describe(const FormThreshold& least);
