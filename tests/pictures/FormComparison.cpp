#include "FormComparison.h"

FormComparison::FormComparison(const BuildingRooms& rooms, const std::string& material, const std::string& name,
                               const Ogre::Vector3& frequencies)
    : rooms(rooms), form(material), least(formThreshold(material))
{
    if (drawnInOwnPictures(material)) {
        own = createFormRooms(rooms, formLook(material), name + "." + material, frequencies);
        least = kOwnPicturesLeast;
    }
}

FormComparison::Seen FormComparison::compare(PictureScene& scene, const PolygonPictures& polygon,
                                             const ComparisonCamera& camera) const
{
    Ogre::Image pictures = own ? renderFormRooms(scene, *own, polygon, camera) : polygon.polygon;
    Ogre::Image mapped = renderMappedRooms(scene, rooms, form, camera);
    PixelMask planes = own ? shownPlanes(polygon.planes, pictures, polygon.region) : polygon.planes;
    const Agreement agreement = measureAgreement(planes, pictures, mapped, polygon.region);
    return {pictures, mapped, planes, agreement};
}
