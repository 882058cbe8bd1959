#pragma once

#include <OgreImage.h>
#include <string>

#include "MaterialRenderer.h"
#include "PictureMeasures.h"

// Room pictures near the edges where a room's planes meet, against a supersampled render of
// the same view: where a mip level is chosen wrongly along an edge, the pixels there stand
// out from the average of their sixteen samples.

// The round tower's corner facing +z from fromWall in front of it, a little to the side and
// at mid-storey height, so a ceiling, a floor and a side wall all show.
void lookAtRoundTower(MaterialRenderer& renderer, float fromWall);

// Every texture loaded so far, read again with mip levels down to 1 x 1, as most engines
// build them (the materials keep five or fewer).
void useFullMipChains();

// Renders the renderer's view at factor times the size and box-filters it back: factor^2
// samples a pixel, each at its own (finer) mip level.
Ogre::Image renderSupersampled(MaterialRenderer& renderer, int factor);

// An off-screen target drawn from the renderer's camera with its background and no overlays,
// made once by its name and kept: the renders that are not the window's.
Ogre::RenderTexture* offscreenTarget(MaterialRenderer& renderer, const std::string& name, unsigned width,
                                     unsigned height, Ogre::PixelFormat format);

// Where the room planes meet in the renderer's view with material (the entity's material
// is left as it was): the material drawn at factor times the size with its room atlas
// (room_surfaces_256.png) in solid colours, and again in black, so what changes is the
// rooms alone; an edge is a change of colour (kind of plane) or a step in brightness (wall
// to wall, room to room) between neighbours. Marked are the pixels whose samples hold an
// edge and those next to them, with room all around them (window borders left out).
// The material must read that atlas.
PixelMask roomEdges(MaterialRenderer& renderer, const std::string& material, int factor);

struct EdgeError {
    size_t pixels = 0;       // edge pixels compared
    double meanError = 0;    // mean of the largest channel difference, 0..255
    double dashShare = 0;    // share of edge pixels off by more than kDashStep
};
const int kDashStep = 40;

EdgeError edgeError(const Ogre::Image& rendered, const Ogre::Image& reference, const PixelMask& edges);

// Edge pixels in red where they are off by more than kDashStep, yellow where less, over
// the rendered picture.
Ogre::Image edgeErrorImage(const Ogre::Image& rendered, const Ogre::Image& reference, const PixelMask& edges);

// Whether a material reads the room atlas roomEdges() colours.
bool readsRoomAtlas(const std::string& material);
