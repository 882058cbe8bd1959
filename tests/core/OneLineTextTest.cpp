#include <gtest/gtest.h>

#include "files/OneLineText.h"

namespace {

// Every name a user's file can have is shown on one line a terminal shows as written: what
// would break the line or be taken for a control is escaped, letters of any script stay.
TEST(OneLineText, ControlsAndBytesThatAreNotUtf8AreEscapedLettersStay)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"house.glb", "house.glb"},
        {"Mes bâtiments/tour à côté.obj", "Mes bâtiments/tour à côté.obj"},
        {"東京タワー.fbx", "東京タワー.fbx"},
        {"emoji 🏠.gltf", "emoji 🏠.gltf"},
        {"two\nlines.obj", "two\\nlines.obj"},
        {"cr\rtab\t.obj", "cr\\rtab\\t.obj"},
        {std::string("nul\0.obj", 8), "nul\\x00.obj"},
        {"escape \x1b[31mred.obj", "escape \\x1b[31mred.obj"},
        {"delete\x7f.obj", "delete\\x7f.obj"},
        {"back\\slash", "back\\\\slash"},
        {"latin-1 \xe9t\xe9.obj", "latin-1 \\xe9t\\xe9.obj"},
        {"lone \xff byte", "lone \\xff byte"},
        {"cut \xc3", "cut \\xc3"},
        {"overlong \xc0\xaf slash", "overlong \\xc0\\xaf slash"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"past U+10FFFF \xf4\x90\x80\x80", "past U+10FFFF \\xf4\\x90\\x80\\x80"},
        {"C1 control \xc2\x9b" "31m", "C1 control \\u009b31m"},
        {"next line \xc2\x85", "next line \\u0085"},
        {"no-break space \xc2\xa0", "no-break space \xc2\xa0"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(oneLineText(name), shown);
    }
}

}  // namespace
