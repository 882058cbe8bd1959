/*
 * Builds a form's polygon rooms once, then for each camera renders them and the mapped rooms and
 * measures their agreement.
 */
#include "FormComparison.h"

// Only a reference to rooms is kept, so it must outlive this object; the mesh is called
// name.material, so that pair must be unique.
FormComparison::FormComparison(const BuildingRooms& rooms, const std::string& material, const std::string& name,
                               const Ogre::Vector3& frequencies)
    : rooms(rooms), form(material), own(createFormRooms(rooms, formLook(material), name + "." + material, frequencies))
{
}

FormComparison::Seen FormComparison::compare(PictureScene& scene, const PolygonPictures& polygon,
                                             const ComparisonCamera& camera) const
{
    // Starts from a copy of polygon's picture and replaces only its facade pixels, so polygon must
    // come from this same camera.
    Ogre::Image pictures = renderFormRooms(scene, own, polygon, camera);
    Ogre::Image mapped = renderMappedRooms(scene, rooms, form, camera);
    PixelMask planes = shownPlanes(polygon.planes, pictures, polygon.region);
    const Agreement agreement = measureAgreement(planes, pictures, mapped, polygon.region);
    return {pictures, mapped, planes, agreement};
}
