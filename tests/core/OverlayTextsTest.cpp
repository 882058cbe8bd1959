#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogueRows.h"
#include "demo/ExtendedCatalogue.h"
#include "demo/OverlayTexts.h"
#include "demo/ShaderParameterSet.h"

// The detail page's materials list as a pure function of the demo's state: a catalogue
// longer than the page holds shows a window of rows round the current one.

namespace {
std::vector<MaterialEntry> catalogueWithExtendedRows(bool extended)
{
    std::vector<MaterialEntry> rows;
    for (const MaterialRow& row : materialRows)
        rows.push_back({row.materialName, row.description});
    if (extended) {
        for (const ExtendedMaterialEntry& row : extendedMaterialCatalogueRows())
            rows.push_back({row.materialName, row.description});
    }
    return rows;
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
        bool extended;
        int current;
        int firstShown;
        bool cutAbove;
        bool cutBelow;
    };
    const Case cases[] = {
        {false, 19, 0, false, false}, {false, 0, 0, false, false}, {false, 28, 0, false, false},
        {true, 0, 0, false, true},    {true, 14, 0, false, true},  {true, 16, 2, true, true},
        {true, 19, 5, true, false},   {true, 33, 5, true, false},
    };
    const ShaderParameterSet parameters;
    const std::vector<bool> declared(liveParameterRows().size(), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + (c.extended ? " of the extended catalogue" : ""));
        GridSelection grid(std::vector<MeshEntry>(meshCatalogueRows()), catalogueWithExtendedRows(c.extended));
        grid.currentMaterial = c.current;
        const OverlayTexts texts = informationTexts({1, grid, 0, parameters.values(), declared});

        const std::vector<std::string> lines = materialLines(texts.first);
        ASSERT_EQ(lines.size(), size_t(29));
        for (int k = 0; k < 29; ++k) {
            const int row = c.firstShown + k;
            const std::string& description = grid.materialCatalogue[row].description;
            if (row == c.current)
                EXPECT_EQ(lines[k], " >" + toUpperAscii(description));
            else if ((k == 0 && c.cutAbove) || (k == 28 && c.cutBelow))
                EXPECT_EQ(lines[k], "  ...");
            else
                EXPECT_EQ(lines[k], "  " + description) << "row " << row;
        }
    }
}
