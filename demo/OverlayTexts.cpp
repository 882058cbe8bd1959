#include "demo/OverlayTexts.h"

#include <algorithm>
#include <sstream>

#include "common/FacadeFrame.h"
#include "demo/DemoKeys.h"
#include "common/LiveParameters.h"
#include "viewer/ViewerKeys.h"

namespace {
// A catalogue list, the current row marked; rows cut off above or below the listed
// window show as "  ..." in place of the window's first or last row.
template <typename Row, typename Text>
void writeList(std::ostream& out, const std::vector<Row>& rows, int current, int listed, Text text)
{
    const int count = int(rows.size());
    const int shown = std::min(count, listed);
    const int first = std::clamp(current - shown / 2, 0, count - shown);
    const int last = first + shown - 1;
    for (int i = first; i <= last; ++i) {
        if (i == current)
            out << "\n >" << toUpperAscii(text(rows[i]));
        else if ((i == first && first > 0) || (i == last && last < count - 1))
            out << "\n  ...";
        else
            out << "\n  " << text(rows[i]);
    }
}

// Which parameters the detail page shows: those the program takes, on a mesh that wears the material.
std::vector<bool> shownParameters(const OverlayState& state)
{
    const bool uses = state.grid.meshUsesMaterials(state.grid.currentMesh);
    std::vector<bool> shown;
    for (bool declared : state.declaredParameters)
        shown.push_back(uses && declared);
    return shown;
}

// Whether a row of the key table applies in the state the page shows: the current camera
// mode's, and a live parameter's when the page shows its value.
bool appliesNow(const KeyBinding& row, const OverlayState& state, const std::vector<bool>& shownParameters)
{
    switch (row.context) {
    case KeyContext::freeCamera:
        return state.freeCamera == 1;
    case KeyContext::orbitCamera:
        return state.freeCamera != 1;
    case KeyContext::liveParameter: {
        const std::vector<LiveParameter>& parameters = liveParameterRows();
        for (size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].uniform == row.command)
                return shownParameters[i];
        }
        return false;
    }
    default:
        return true;
    }
}

// The rows of each line of the key reference, in place order; made once, as the page is
// written in every frame.
const std::vector<std::vector<const KeyBinding*>>& keyReferenceLines()
{
    static const std::vector<std::vector<const KeyBinding*>> lines = [] {
        std::vector<std::vector<const KeyBinding*>> byPlace;
        for (const KeyBinding& row : programKeyBindings()) {
            if (row.pagePlace < 1)
                continue;
            if (byPlace.size() < size_t(row.pagePlace))
                byPlace.resize(size_t(row.pagePlace));
            byPlace[size_t(row.pagePlace - 1)].push_back(&row);
        }
        return byPlace;
    }();
    return lines;
}

// The key reference, one line per place: a line that does not apply now stays empty, so
// "Meshes:" never moves.
void writeKeyReference(std::ostream& second, const OverlayState& state, const std::vector<bool>& shownParameters)
{
    second << "Keys:";
    for (const std::vector<const KeyBinding*>& line : keyReferenceLines()) {
        second << "\n";
        for (const KeyBinding* row : line) {
            if (appliesNow(*row, state, shownParameters)) {
                second << "  " << row->pageLine;
                break;
            }
        }
    }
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

OverlayTexts informationTexts(const OverlayState& state)
{
    std::ostringstream first;
    std::ostringstream second;
    if (state.infoPage != 2)
        first << "Vantorel version " << vantorelVersion;
    if (state.infoPage == 1)
        writeDetailPage(first, second, state);
    else if (state.infoPage == 0)
        writeStartPage(first, state);
    return {first.str(), second.str()};
}

void writeStartPage(std::ostream& first, const OverlayState& state)
{
    const MeshEntry& mesh = state.grid.currentMeshEntry();
    first << "\nCurrent material: "
          << (mesh.keepsOwnMaterial() ? *mesh.ownMaterialDescription : state.grid.currentMaterialEntry().description)
          << "\nPress 'F1' for more information.";
}

void writeDetailPage(std::ostream& first, std::ostream& second, const OverlayState& state)
{
    const GridSelection& grid = state.grid;
    const std::vector<LiveParameter>& rows = liveParameterRows();
    const std::vector<bool> shown = shownParameters(state);

    writeKeyReference(second, state, shown);
    second << "\n\nMeshes:";
    writeList(second, grid.meshCatalogue, grid.currentMesh, int(grid.meshCatalogue.size()),
              [](const MeshEntry& row) { return row.displayName; });
    second << "\n\nNumber of meshes: " << grid.gridSize * grid.gridSize;

    if (grid.facadeFrameFallback)
        first << "\n" << facadeFrameFallbackNotice(grid.currentMeshEntry().meshFile);
    if (!state.roomSet.empty())
        first << "\nRooms: " << state.roomSet;
    if (grid.meshUsesMaterials(grid.currentMesh)) {
        first << "\n\nMaterials:";
        writeList(first, grid.materialCatalogue, grid.currentMaterial, listedMaterialRows,
                  [](const MaterialEntry& row) { return row.description; });
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!shown[i])
            continue;
        const Ogre::Vector3& value = state.parameterValues[i];
        if (rows[i].componentLabels.empty()) {
            first << "\n" << rows[i].label << ": " << value.x;
            continue;
        }
        first << "\n\n" << rows[i].label << ":";
        for (size_t c = 0; c < rows[i].componentLabels.size(); ++c)
            first << "\n  " << rows[i].componentLabels[c] << ": " << value[c];
    }
}

std::string panelHintText()
{
    std::string panelKey, quitKey, flyKeys, line;
    for (const KeyBinding& row : demoKeyBindings()) {
        if (row.command == demoCommand::panel)
            panelKey = keyName(row.key);
    }
    // The keys that fly, in lines the width of the page's own.
    for (const KeyBinding& row : viewerKeyBindings()) {
        if (row.command == viewerCommand::quit) {
            quitKey = keyName(row.key);
        } else if (viewerMovesCameraWith(row.key)) {
            if (line.size() + keyName(row.key).size() > 36) {
                flyKeys += "\n  " + line;
                line.clear();
            }
            line += (line.empty() ? "" : " ") + keyName(row.key);
        }
    }
    return panelKey + ": the panel, and in it every key" + flyKeys + "\n  " + line +
           ": fly and turn; the mouse: look\n  " + quitKey + " (hold): quit";
}
