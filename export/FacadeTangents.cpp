#include "export/FacadeTangents.h"

#include <cmath>

std::vector<Ogre::Vector4> facadeTangents(const BuildingGeometry& g)
{
    const size_t count = g.positions.size();
    std::vector<Ogre::Vector3> alongU(count, Ogre::Vector3::ZERO), alongV(count, Ogre::Vector3::ZERO);
    const std::vector<Ogre::Vector2>& uv = g.facadeCoordinates.size() == count ? g.facadeCoordinates : g.textureCoordinates;
    if (uv.size() == count) {
        for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
            const std::uint32_t a = g.indices[i], b = g.indices[i + 1], c = g.indices[i + 2];
            const Ogre::Vector3 e1 = g.positions[b] - g.positions[a], e2 = g.positions[c] - g.positions[a];
            const Ogre::Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
            const float determinant = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(determinant) < 1e-20f)
                continue;
            // Weighted by the triangle's area in texture space, as the engine's own tangents are.
            const float sign = determinant > 0 ? 1.0f : -1.0f;
            const Ogre::Vector3 u = (e1 * d2.y - e2 * d1.y) * sign;
            const Ogre::Vector3 v = (e2 * d1.x - e1 * d2.x) * sign;
            for (std::uint32_t corner : {a, b, c}) {
                alongU[corner] += u;
                alongV[corner] += v;
            }
        }
    }
    std::vector<Ogre::Vector4> tangents(count);
    for (size_t i = 0; i < count; ++i) {
        const Ogre::Vector3 n = g.normals[i].normalisedCopy();
        Ogre::Vector3 t = alongU[i] - n * n.dotProduct(alongU[i]);
        if (t.squaredLength() < 1e-24f)
            t = n.perpendicular();
        t.normalise();
        const float w = n.crossProduct(t).dotProduct(alongV[i]) < 0 ? -1.0f : 1.0f;
        tangents[i] = Ogre::Vector4(t.x, t.y, t.z, w);
    }
    return tangents;
}
