/*
 * Splits the frames facadeFrames() gives for a building into two lists in the same order, so entry
 * i of both describes one frame: the sign of vPerUnit goes into the tangent's w, its size into the
 * scale.
 */
#include "export/FacadeTangents.h"

#include <cmath>

#include "model/FacadeCoordinates.h"

std::vector<Ogre::Vector4> facadeTangents(const BuildingGeometry& g)
{
    std::vector<Ogre::Vector4> tangents;
    for (const FacadeFrameAt& frame : facadeFrames(g)) {
        const Ogre::Vector3& t = frame.tangent;
        tangents.emplace_back(t.x, t.y, t.z, frame.vPerUnit < 0 ? -1.0f : 1.0f);
    }
    return tangents;
}

std::vector<Ogre::Vector2> facadeScales(const BuildingGeometry& g, float metresPerUnit)
{
    std::vector<Ogre::Vector2> scales;
    for (const FacadeFrameAt& frame : facadeFrames(g))
        scales.emplace_back(frame.uPerUnit / metresPerUnit, std::abs(frame.vPerUnit) / metresPerUnit);
    return scales;
}
