#pragma once

#include "model/BuildingModel.h"

// What the derivation of facade coordinates found.
struct FacadeLayout {
    int flatFacades = 0; // planes of wall triangles joined by their edges
    int walls = 0;       // flat facades joined round bends into walls; each holds whole rooms
    float roomWidthMetres = 0;
    float storeyMetres = 0;
    // Wall corners whose normal leans more than a flat facade's own tolerance off their
    // triangle's face: normals smoothed round bends.
    size_t cornersOffTheirFacade = 0;
};

// One flat facade as the rooms are laid on it, in the geometry's own units. Counted in
// rooms, a point p of it lies at
//   across = firstRoom + (dot(along, p) - minS) / roomWidth,   up = (p.y - base) / storey
// (FacadeDivision's base and storey); its facade coordinates are across / frequencies.x and
// up / frequencies.y.
struct LaidFacade {
    Ogre::Vector3 normal; // horizontal, outward
    Ogre::Vector3 along;  // horizontal, to the right seen from outside
    float minS = 0, maxS = 0;      // its extent along `along`
    float bottom = 0, top = 0;     // and up
    int wall = 0;
    float roomWidth = 1;  // its wall's rooms
    float firstRoom = 0;  // rooms before its left edge: its wall's first room plus those to its left
};

// How a building's walls divide into rooms and storeys.
struct FacadeDivision {
    FacadeLayout layout;
    std::vector<LaidFacade> facades;
    std::vector<int> triangleFacade; // per triangle: its flat facade, or -1 (roof, floor)
    Ogre::Vector3 low, high;         // the building's bounds
    float base = 0;                  // where the storeys start
    float storey = 1;
    float flatRoom = 1;              // rooms on roofs and floors, square
};

// The division layFacadeCoordinates lays: a wall is a run of flat facades that bend by
// less than 35 degrees where they meet (a round or faceted wall); it holds a whole number
// of rooms about 3.5 m wide, so no room crosses a corner. Storeys are about 3 m, a whole
// number of them over the building's height. Each wall's rooms go on from the rooms of
// the walls before it, so no two walls show the same run of rooms. metresPerUnit is the
// geometry's unit; the division is the same for the geometry moved or scaled uniformly
// with metresPerUnit scaled to match.
FacadeDivision divideFacades(const BuildingGeometry& geometry, float metresPerUnit);

// Gives every triangle facade coordinates by divideFacades: along each wall and up from the
// building's base. Roofs and floors get coordinates laid flat. Vertices are split where
// facades meet.
FacadeLayout layFacadeCoordinates(BuildingGeometry& geometry, float metresPerUnit,
                                  const Ogre::Vector3& frequencies = defaultRoomFrequencies);

// The metres per unit the rooms are laid by: the file's, or for a scale model lower than a
// storey, one storey of the preferred height over its whole height.
float layingMetresPerUnit(float heightUnits, float metresPerUnit);

// The facade frame at a vertex, from the facade coordinates (set 1) of the triangles round
// it: the unit tangent along +u, and how many units of u and of v one unit of length spans
// along the tangent and along cross(n, tangent), n the vertex's normal made square to the
// tangent. Where the triangles round the vertex lie in one plane (within a degree: a flat
// facade, its vertices split from its neighbours'), the tangent stays in that plane whatever
// way the normal leans, so the frame is the facade's own and its rooms the ones laid on it;
// across a bend (a smooth mesh sharing its vertices), or where the normal lies within about
// 6 degrees of that tangent, the tangent is made square to the normal. vPerUnit is negative
// where the coordinates are mirrored. A vertex whose triangles give no direction gets a
// tangent square to its normal and no scale (0).
struct FacadeFrameAt {
    Ogre::Vector3 tangent;
    float uPerUnit = 0;
    float vPerUnit = 0;
};
std::vector<FacadeFrameAt> facadeFrames(const BuildingGeometry& geometry);

// Normals for a file without them, as glTF requires of a mesh without NORMAL: each triangle
// drawn flat, with its own face's normal. Every corner becomes a vertex of its own.
void flatNormals(BuildingGeometry& geometry);
