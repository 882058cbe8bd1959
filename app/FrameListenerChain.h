#pragma once

#include <OgreFrameListener.h>
#include <vector>

// OGRE 1.12 calls its frame listeners in address order, not in the order they were
// added. The program's listeners must run in registration order (the viewer's input
// capture before the demo's update), so the root gets this one chain instead.
class FrameListenerChain : public Ogre::FrameListener {
public:
    void add(Ogre::FrameListener* listener);

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameRenderingQueued(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

private:
    std::vector<Ogre::FrameListener*> listeners;
};
