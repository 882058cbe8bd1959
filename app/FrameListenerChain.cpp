#include "app/FrameListenerChain.h"

#include <algorithm>

void FrameListenerChain::add(Ogre::FrameListener* listener)
{
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

// As the engine does, the first listener that asks to stop ends the frame loop and
// the later ones are not called for that event.
bool FrameListenerChain::frameStarted(const Ogre::FrameEvent& event)
{
    for (Ogre::FrameListener* listener : listeners) {
        if (!listener->frameStarted(event))
            return false;
    }
    return true;
}

bool FrameListenerChain::frameRenderingQueued(const Ogre::FrameEvent& event)
{
    for (Ogre::FrameListener* listener : listeners) {
        if (!listener->frameRenderingQueued(event))
            return false;
    }
    return true;
}

bool FrameListenerChain::frameEnded(const Ogre::FrameEvent& event)
{
    for (Ogre::FrameListener* listener : listeners) {
        if (!listener->frameEnded(event))
            return false;
    }
    return true;
}
