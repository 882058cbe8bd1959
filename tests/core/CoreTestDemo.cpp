/*
 * Gives the engine tests their extra material folder, a reader for overlay captions and a way to
 * hold keys across rendered frames.
 */
#include "CoreTestDemo.h"

#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>

void CoreTestDemo::prepareResourceLoading()
{
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(
        CORE_TEST_RESOURCES "/materials", "FileSystem", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
}

std::string captionOf(const std::string& elementName)
{
    return Ogre::OverlayManager::getSingleton().getOverlayElement(elementName)->getCaption().asUTF8();
}

void holdKeys(TestDemo& demo, const std::vector<OIS::KeyCode>& keys, int frames, float dt)
{
    // All keys go down before the first frame, so they count as held together from its start.
    for (OIS::KeyCode key : keys)
        demo.keyboard.press(key);
    for (int frame = 0; frame < frames; ++frame)
        demo.renderFrame(dt);
    demo.keyboard.releaseAll();
}
