#pragma once

#include <OgreVector.h>
#include <ostream>
#include <string>
#include <vector>

#include "demo/GridSelection.h"

// The program's version: the overlay's first line and --version say it.
inline const char* const vantorelVersion = "12";

// What the information overlay says, as a function of the demo's state: no engine needed.
struct OverlayState {
    int infoPage; // 0 start page, 1 detail page, 2 hidden
    const GridSelection& grid;
    int freeCamera;
    const std::vector<Ogre::Vector3>& parameterValues; // one per live parameter row
    const std::vector<bool>& declaredParameters;       // per row: the current material's program takes it
    std::string roomSet = {};                          // the user's room set (--rooms), when one was asked for
};

// The captions of "HUD/Materials" (first) and "HUD/Buttons" (second).
struct OverlayTexts {
    std::string first;
    std::string second;
};

OverlayTexts informationTexts(const OverlayState& state);
void writeStartPage(std::ostream& first, const OverlayState& state);
void writeDetailPage(std::ostream& first, std::ostream& second, const OverlayState& state);

// The most material rows the detail page lists: the catalogue's 29 fill a 1280 x 720
// window. A longer catalogue shows a window of them round the current one.
const int listedMaterialRows = 29;

// Capitals for the marked entries of the overlay's lists: a-z only, every other byte kept.
std::string toUpperAscii(std::string s);

// Under the detail page's keys: the panel's key, which lists every key, the keys that fly
// and turn, and the one that quits, all from the key table.
std::string panelHintText();
