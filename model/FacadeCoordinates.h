#pragma once

#include "model/BuildingModel.h"

// What the derivation of facade coordinates found.
struct FacadeLayout {
    int flatFacades = 0; // planes of wall triangles joined by their edges
    int walls = 0;       // flat facades joined round bends into walls; each holds whole rooms
    float roomWidthMetres = 0;
    float storeyMetres = 0;
};

// Gives every triangle facade coordinates: along each wall, from its left edge seen from
// outside, and up from the building's base. A wall is a run of flat facades that bend
// by less than 35 degrees where they meet (a round or faceted wall); it holds a whole
// number of rooms about 3.5 m wide, so no room crosses a corner. Storeys are about 3 m,
// a whole number of them over the building's height. Roofs and floors get coordinates
// laid flat. Vertices are split where facades meet. metresPerUnit is the file's unit.
FacadeLayout layFacadeCoordinates(BuildingGeometry& geometry, float metresPerUnit,
                                  const Ogre::Vector3& frequencies = defaultRoomFrequencies);

// Normals for a file without them: each corner averages the triangles round its position
// that face within 30 degrees of its own, so a round wall is smooth and a corner sharp.
// Every corner becomes a vertex of its own.
void smoothNormals(BuildingGeometry& geometry);
