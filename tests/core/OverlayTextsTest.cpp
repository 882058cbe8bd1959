#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "demo/OverlayTexts.h"
#include "demo/ShaderParameterSet.h"

// The detail page's materials list as a pure function of the demo's state: a catalogue
// longer than the page holds shows a window of rows round the current one.

namespace {
// A material catalogue of that many rows, the start material among them.
std::vector<MaterialEntry> materialCatalogueOf(int rows)
{
    std::vector<MaterialEntry> catalogue;
    for (int i = 0; i < rows; ++i)
        catalogue.push_back({i == 0 ? startMaterialName : "M" + std::to_string(i), "Material " + std::to_string(i)});
    return catalogue;
}

// The lines after "Materials:" up to the first empty line.
std::vector<std::string> materialLines(const std::string& text)
{
    const size_t start = text.find("\n\nMaterials:");
    std::istringstream lines(text.substr(start + 12));
    std::vector<std::string> found;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.empty())
        found.push_back(line);
    return found;
}
}

TEST(OverlayTexts, MaterialsListShowsAWindowRoundTheCurrentRow)
{
    struct Case {
        int rows;
        int current;
        int firstShown;
        bool cutAbove;
        bool cutBelow;
    };
    const Case cases[] = {
        {29, 19, 0, false, false}, {29, 0, 0, false, false}, {29, 28, 0, false, false},
        {20, 7, 0, false, false},  {34, 0, 0, false, true},  {34, 14, 0, false, true},
        {34, 16, 2, true, true},   {34, 19, 5, true, false}, {34, 33, 5, true, false},
        {30, 15, 1, true, false},
    };
    const ShaderParameterSet parameters;
    const std::vector<bool> declared(liveParameterRows().size(), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.rows));
        GridSelection grid(std::vector<MeshEntry>(meshCatalogueRows()), materialCatalogueOf(c.rows));
        grid.currentMaterial = c.current;
        const OverlayTexts texts = informationTexts({1, grid, 0, parameters.values(), declared});

        const std::vector<std::string> lines = materialLines(texts.first);
        const int shown = std::min(c.rows, 29);
        ASSERT_EQ(lines.size(), size_t(shown));
        for (int k = 0; k < shown; ++k) {
            const int row = c.firstShown + k;
            const std::string& description = grid.materialCatalogue[row].description;
            if (row == c.current)
                EXPECT_EQ(lines[k], " >" + toUpperAscii(description));
            else if ((k == 0 && c.cutAbove) || (k == shown - 1 && c.cutBelow))
                EXPECT_EQ(lines[k], "  ...");
            else
                EXPECT_EQ(lines[k], "  " + description) << "row " << row;
        }
    }
}

// The detail page names the user's room set, and only the detail page, and only with one.
TEST(OverlayTexts, TheDetailPageNamesTheRoomSet)
{
    const ShaderParameterSet parameters;
    const std::vector<bool> declared(liveParameterRows().size(), true);
    GridSelection grid(std::vector<MeshEntry>(meshCatalogueRows()), materialCatalogueOf(29));
    const std::string set = "hotel: 3 cube-map rooms";
    EXPECT_NE(informationTexts({1, grid, 0, parameters.values(), declared, set}).first.find("\nRooms: " + set),
              std::string::npos);
    EXPECT_EQ(informationTexts({0, grid, 0, parameters.values(), declared, set}).first.find("Rooms:"),
              std::string::npos);
    EXPECT_EQ(informationTexts({1, grid, 0, parameters.values(), declared}).first.find("Rooms:"), std::string::npos);
}
