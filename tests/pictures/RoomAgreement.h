#pragma once

#include "PictureMeasures.h"

// How well the edges of a mapped render agree with those of the polygon render of the
// same rooms, inside the window openings (docs/picture-checks.md).
struct Agreement {
    double planes;           // polygon room-plane boundaries with a mapped edge within 1 px
    double polygonToMapped;  // polygon edges with a mapped edge within 1 px
    double mappedToPolygon;  // mapped edges with a polygon edge within 1 px

    bool atLeast(const Agreement& least) const
    {
        return planes >= least.planes && polygonToMapped >= least.polygonToMapped &&
               mappedToPolygon >= least.mappedToPolygon;
    }
};

// Window borders belong to the facade; rooms are compared this many pixels inside.
const int kRegionMargin = 2;
// An edge: a luminance step of more than 35 % (e^0.3) to the right or lower neighbour.
// It agrees with an edge of the other render, of at least 22 % (e^0.2), within one pixel:
// the lower step on the other side keeps an edge whose contrast the glass lowered.
const float kEdgeStep = 0.3f;
const float kMatchStep = 0.2f;
// Where two room planes meet the contrast is smaller (a wall and its ceiling differ by
// 5 to 30 %): the mapped render has a step of more than 5 % there. (At 10 % the close
// cameras found their faintest plane edges only by the dark pixels a mip level taken from
// the texture coordinates left along them.)
const float kPlaneMatchStep = 0.05f;
// The round tower's thresholds, the box's from its head-on and close cameras.
const Agreement kRoundTowerLeast = {0.92, 0.98, 0.98};

// planes: the boundaries of the polygon render's label render (luminanceEdges(labels, 0.05)).
Agreement measureAgreement(const PixelMask& planes, const Ogre::Image& polygon, const Ogre::Image& mapped,
                           const PixelMask& region);

// The room-plane boundaries that a render of the polygon rooms shows: those with a step of
// kShownPlaneStep in it within one pixel, inside region (a window's border is no step of the
// rooms). Where a room's own picture runs on smoothly over a plane's edge (a shadow filling
// a corner, a dark room at night), neither render can show that edge. 10 %, not 5: where the
// rasteriser's mip level changes from a grazing side wall to the back wall, the polygon
// render of a picture that runs on over the corner steps by 5 to 10 % there, the level's
// step and not the room's.
const float kShownPlaneStep = 0.1f;
PixelMask shownPlanes(const PixelMask& planes, const Ogre::Image& polygon, const PixelMask& region);
