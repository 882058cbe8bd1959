#pragma once

#include <vector>

#include "meshes/MeshParts.h"

// The polygon rooms' faces, built on the same room grid the Vantorelled materials ray-cast.

// The window of every facade cell, in cell coordinates (t from floor to ceiling).
const double windowLeft = 0.15, windowRight = 0.85, windowBottom = 0.25, windowTop = 0.85;

// A plane of the room grid seen from one side: point = origin + s * right + t * up,
// with s in [sBegin, sEnd], t in [tBegin, tEnd] and cells at multiples of 1/frequency.
// With clippedWindows a cell cut by the face's end keeps the part of its window inside it.
struct GridFace {
    Ogre::Vector3 origin;
    Ogre::Vector3 right;
    Ogre::Vector3 up;
    double sBegin, sEnd;
    double tBegin, tEnd;
    double rightFrequency, upFrequency;
    bool windows;
    bool clippedWindows = false;
};

// A whole cell is one rectangle. A cell with a window is the ring around the opening:
// from each side of the cell a trapezoid to the same side of the window, two triangles
// each, one texture repeat per cell (u = s, v = 1 - t in cell coordinates).
void addGridFace(MeshPart& part, const GridFace& face);

// Grid planes from 0 to extent inclusive: the room planes inside and both outer sides.
std::vector<double> gridPlanes(double extent, double frequency);
