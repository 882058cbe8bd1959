/*
 * Queues simulated key events and mouse motion until capture hands them to the registered
 * listener, while held keys can be polled at once.
 */
#include "TestDevices.h"

void TestKeyboard::press(OIS::KeyCode key)
{
    held.insert(key);
    pending.push_back({key, true});
}

void TestKeyboard::release(OIS::KeyCode key)
{
    held.erase(key);
    pending.push_back({key, false});
}

void TestKeyboard::releaseAll()
{
    // Ends because release erases the key from held; the key is passed by value, so erasing its
    // element is harmless.
    while (!held.empty())
        release(*held.begin());
}

void TestKeyboard::tap(OIS::KeyCode key)
{
    // Leaves held alone, so polling never sees a tapped key down.
    pending.push_back({key, true});
    pending.push_back({key, false});
}

void TestKeyboard::copyKeyStates(char keys[256]) const
{
    for (int k = 0; k < 256; ++k)
        keys[k] = held.count(OIS::KeyCode(k)) ? 1 : 0;
}

void TestKeyboard::capture()
{
    while (!pending.empty()) {
        const Pending event = pending.front();
        // Removed before the callback, so events a listener queues are delivered in this same
        // loop.
        pending.pop_front();
        if (!mListener)
            continue;
        const OIS::KeyEvent keyEvent(this, event.key, 0);
        if (event.pressed)
            mListener->keyPressed(keyEvent);
        else
            mListener->keyReleased(keyEvent);
    }
}

void TestMouse::move(int dx, int dy)
{
    pendingX += dx;
    pendingY += dy;
}

void TestMouse::capture()
{
    mState.X.rel = pendingX;
    mState.Y.rel = pendingY;
    mState.X.abs += pendingX;
    mState.Y.abs += pendingY;
    // Must be read before the pending motion is cleared.
    const bool moved = pendingX != 0 || pendingY != 0;
    pendingX = 0;
    pendingY = 0;
    if (moved && mListener)
        mListener->mouseMoved(OIS::MouseEvent(this, mState));
}
