#pragma once

#include <string>

#include "BuildingRooms.h"
#include "FormRooms.h"
#include "FormThresholds.h"

// A room form on a building laid at import against real polygon rooms in its own pictures
// (FormRooms), as the picture test and rooms_vs_polygons both compare it: on the planes the
// polygon render shows (shownPlanes), held to kOwnPicturesLeast.
class FormComparison {
public:
    // Makes the form's polygon rooms; the engine must run. name: a prefix for the meshes
    // made. Throws std::runtime_error for a material whose pictures FormRooms does not draw.
    FormComparison(const BuildingRooms& rooms, const std::string& material, const std::string& name,
                   const Ogre::Vector3& frequencies);

    const std::string& material() const { return form; }
    const FormThreshold& threshold() const { return kOwnPicturesLeast; }

    // What one camera sees: the polygon rooms in the form's pictures, its mapped rooms, the
    // planes measured and the figures.
    struct Seen {
        Ogre::Image polygon, mapped;
        PixelMask planes;
        Agreement agreement;
    };
    Seen compare(PictureScene& scene, const PolygonPictures& polygon, const ComparisonCamera& camera) const;

private:
    const BuildingRooms& rooms;
    std::string form;
    FormRooms own;
};
