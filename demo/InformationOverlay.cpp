#include "demo/DemoApplication.h"

#include <OgreFont.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>
#include <OgreTextAreaOverlayElement.h>
#include <algorithm>
#include <sstream>

#include "benchmark/ResultFile.h"

namespace {
// The panel that holds a caption is its translucent backing: it is fitted around the
// text so the text reads over any scene, and hidden when there is no text at all.
void fitBacking(Ogre::OverlayElement* element, const std::string& text)
{
    Ogre::OverlayContainer* backing = element->getParent();
    auto* textArea = dynamic_cast<Ogre::TextAreaOverlayElement*>(element);
    if (!backing || !textArea || !textArea->getFont())
        return;
    if (text.empty()) {
        backing->hide();
        return;
    }
    const Ogre::Font& font = *textArea->getFont();
    const Ogre::Real charHeight = textArea->getCharHeight();
    // Like the text area itself, a space without a set width is as wide as a '0'.
    const Ogre::Real spaceWidth =
        textArea->getSpaceWidth() > 0 ? textArea->getSpaceWidth() : font.getGlyphAspectRatio('0') * charHeight;
    Ogre::Real lineWidth = 0;
    Ogre::Real widest = 0;
    int lines = 1;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            ++lines;
        } else if (c == ' ') {
            lineWidth += spaceWidth;
        } else {
            lineWidth += font.getGlyphAspectRatio(c) * charHeight;
        }
    }
    widest = std::max(widest, lineWidth);
    const Ogre::Real margin = element->getLeft();
    backing->setDimensions(widest + 2 * margin, lines * charHeight + 2 * element->getTop());
    backing->show();
}
}

std::string toUpperAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    }
    return s;
}

void DemoApplication::refreshOverlay()
{
    std::ostringstream first;
    std::ostringstream second;
    if (infoPage != 2)
        first << "Vantorel version 12";
    if (infoPage == 1)
        writeDetailPage(first, second);
    else if (infoPage == 0)
        writeStartPage(first);
    // A benchmark whose results could not be written says so until the program ends.
    for (const std::string& failure : resultWriteFailures())
        first << "\nCould not write " << failure;
    setOverlayTexts(first.str(), second.str());
}

void DemoApplication::setOverlayTexts(const std::string& first, const std::string& second)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::OverlayElement* materials = overlays.getOverlayElement("HUD/Materials");
    materials->setCaption(Ogre::DisplayString(first));
    fitBacking(materials, first);
    Ogre::OverlayElement* buttons = overlays.getOverlayElement("HUD/Buttons");
    buttons->setCaption(Ogre::DisplayString(second));
    fitBacking(buttons, second);
}

void DemoApplication::writeStartPage(std::ostream& first) const
{
    first << "\nCurrent material: ";
    const std::string& meshFile = meshCatalogue[grid.currentMesh].meshFile;
    if (meshFile == "PolygonedBuilding.mesh")
        first << "Polygonized building, no Vantorel";
    else if (meshFile == "BoxHigh.mesh")
        first << "Diffuse map, reflections and fully textured rooms (256x256); early z-out";
    else
        first << materialCatalogue[grid.currentMaterial].description;
    first << "\nPress 'F1' for more information.";
}

void DemoApplication::writeDetailPage(std::ostream& first, std::ostream& second) const
{
    const bool uses = meshUsesMaterials(grid.currentMesh);
    const bool showsFrequencies = uses && declaresParameter(parameters.wallFrequenciesName);
    const bool showsThreshold = uses && declaresParameter(parameters.lightThresholdName);
    const bool showsAlphaPlane = uses && declaresParameter(parameters.alphaPlaneDistanceName);
    const bool showsDisplacement = uses && declaresParameter(parameters.displacementStrengthsName);

    second << "Keys:"
           << "\n  F1: hide information"
           << "\n  F: show/hide framerate"
           << "\n  N and M: switch the mesh"
           << "\n  V and B: change the number of meshes"
           << "\n  [ and ]: rotate the object"
           << "\n  , (comma) and . (period): switch material"
           << "\n  R: wireframe"
           << "\n  Print Screen: save screenshot"
           << "\n  F5: Start benchmark";
    second << "\n  C: " << (cameraMode.freeCamera == 1 ? "switch to automatic camera" : "switch to free camera")
           << "\n";
    // The parameter lines keep fixed places so "Meshes:" never moves.
    if (showsFrequencies)
        second << "  UJIKOL: change wall frequencies";
    second << "\n";
    if (showsThreshold)
        second << "  YH: change light threshold";
    second << "\n";
    if (showsAlphaPlane)
        second << "  TG: change alpha plane distance";
    second << "\n";
    if (showsDisplacement)
        second << "  12: change wall displacement";
    second << "\n\nMeshes:";
    for (int i = 0; i < meshCount(); ++i) {
        if (i == grid.currentMesh)
            second << "\n >" << toUpperAscii(meshCatalogue[i].displayName);
        else
            second << "\n  " << meshCatalogue[i].displayName;
    }
    second << "\n\nNumber of meshes: " << grid.gridSize * grid.gridSize;

    if (uses) {
        first << "\n\nMaterials:";
        for (int i = 0; i < materialCount(); ++i) {
            if (i == grid.currentMaterial)
                first << "\n >" << toUpperAscii(materialCatalogue[i].description);
            else
                first << "\n  " << materialCatalogue[i].description;
        }
    }
    if (showsFrequencies)
        first << "\n\nWall frequencies:"
              << "\n  YZ-walls: " << parameters.currentWallFrequencies.x
              << "\n  XZ-walls: " << parameters.currentWallFrequencies.y
              << "\n  XY-walls: " << parameters.currentWallFrequencies.z;
    if (showsThreshold)
        first << "\nLight threshold: " << parameters.currentLightThreshold;
    if (showsAlphaPlane)
        first << "\nAlpha plane distance: " << parameters.currentAlphaPlaneDistance;
    if (showsDisplacement)
        first << "\nWall displacement: " << parameters.currentDisplacement;
}
