#include <gtest/gtest.h>

#include <string>

#include "TestDemo.h"

// Start-up with an information overlay that is missing or incomplete must stop with an
// engine exception that names what is missing, not crash.

namespace {
// The program's own resources, except that its overlay scripts are replaced by a
// variant of the tests' (or by none at all).
class DemoWithOverlayVariant : public TestDemo {
public:
    explicit DemoWithOverlayVariant(std::string variant) : variant(std::move(variant)) {}

protected:
    void declareResourceLocations() override
    {
        Ogre::ConfigFile config;
        config.load("resources.cfg", "\t:=", true);
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        for (const auto& section : config.getSettingsBySection()) {
            for (const auto& setting : section.second) {
                if (setting.second != "media/overlays")
                    groups.addResourceLocation(setting.second, setting.first, section.first);
            }
        }
        if (variant.empty())
            return;
        const std::string general = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
        groups.addResourceLocation(CORE_TEST_RESOURCES "/fonts", "FileSystem", general);
        groups.addResourceLocation(CORE_TEST_RESOURCES "/" + variant, "FileSystem", general);
    }

private:
    std::string variant;
};
}

TEST(StartUpFailure, AMissingOverlayOrElementIsNamedInAnEngineException)
{
    struct Case {
        const char* variant;
        const char* missing;
    };
    const Case cases[] = {
        {"", "HUD"},
        {"hud-without-buttons", "HUD/Buttons"},
        {"hud-without-materials", "HUD/Materials"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        DemoWithOverlayVariant demo(c.variant);
        try {
            demo.start();
            ADD_FAILURE() << "start-up went through without " << c.missing;
        } catch (const Ogre::Exception& error) {
            EXPECT_NE(error.getFullDescription().find(c.missing), std::string::npos)
                << error.getFullDescription();
        }
    }
}
