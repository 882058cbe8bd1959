#pragma once

#include <optional>
#include <string>

#include "BuildingRooms.h"
#include "FormRooms.h"
#include "FormThresholds.h"

// A room form on a building laid at import against real polygon rooms, as the picture test
// and rooms_vs_polygons both compare it. The fully textured rooms of one atlas tile a surface
// against BuildingRooms' own, whose textures are theirs: every plane of the labels, held to
// formThreshold. Every other form against polygon rooms in its own pictures (FormRooms): the
// planes that render shows (shownPlanes), held to kOwnPicturesLeast.
class FormComparison {
public:
    // Makes the form's own polygon rooms where it has them; the engine must run. name: a
    // prefix for the meshes made. Throws std::runtime_error for a material it cannot draw.
    FormComparison(const BuildingRooms& rooms, const std::string& material, const std::string& name,
                   const Ogre::Vector3& frequencies);

    const std::string& material() const { return form; }
    const FormThreshold& threshold() const { return least; }
    bool ownPictures() const { return own.has_value(); }

    // What one camera sees: the polygon rooms the form is held to, its mapped rooms, the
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
    FormThreshold least;
    std::optional<FormRooms> own;
};
