#pragma once

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>
#include <functional>
#include <set>
#include <vector>

#include "input/KeyCommandListener.h"
#include "input/MouseCommandListener.h"

struct ImVec2;

// Feeds Dear ImGui's input from the OIS events the dispatcher forwards, and takes the
// keyboard or the mouse from the demo while the panel wants it: then held keys read as up
// and the mouse turns no camera (the dispatcher's exclusive listeners).
class PanelInput : public KeyCommandListener, public MouseCommandListener {
public:
    // onToggleKey runs for a press of a key bound to the panel's own command, even while
    // the panel holds the keyboard, so the key that opened it always closes it.
    explicit PanelInput(std::function<bool(OIS::KeyCode)> isToggleKey, std::function<void()> onToggleKey);

    void attach();
    void detach();
    // Right after ImGui::NewFrame: a press and its release that came in one frame reach ImGui
    // in two, or ImGui would never see the press.
    void afterNewFrame();
    // At the frame's end: who gets the next frame's keys and mouse. The panel's window
    // rectangle counts as the panel's before ImGui has seen the pointer there.
    void claimInput(const ImVec2& windowMin, const ImVec2& windowMax);
    // The wheel's notches turned over the scene since the last call (away from the user: positive).
    float takeSceneWheel();
    // Hands the keyboard back to the demo until the next claim.
    void releaseKeyboard();
    // The window's size, which bounds the place OIS follows when the system's pointer
    // cannot be asked.
    void useWindowSize(int width, int height);

    void keyPressed(const OIS::KeyEvent& event) override;
    void keyReleased(const OIS::KeyEvent& event) override;
    void mouseMoved(const OIS::MouseEvent& event) override;
    void mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    void mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;

private:
    void updateModifiers(OIS::KeyCode key, bool down);
    bool overWindow(float x, float y) const;

    std::function<bool(OIS::KeyCode)> isToggleKey;
    std::function<void()> onToggleKey;
    bool attached = false;
    bool holdingKeyboard = false;
    // Keys that went down while the panel held the keyboard: it keeps the keyboard until they
    // are up, or Escape, which leaves a field, would go on to quit as a held key.
    std::set<int> keysTaken;
    bool turningScene = false; // a button pressed over the scene is held
    float sceneWheel = 0;
    // Keys and buttons pressed since the last NewFrame, and those released meanwhile.
    std::vector<int> keysPressedThisFrame;
    std::vector<int> keysReleasedLate;
    bool buttonsPressedThisFrame[5] = {};
    bool buttonsReleasedLate[5] = {};
    float windowMinX = 0, windowMinY = 0, windowMaxX = 0, windowMaxY = 0;
};
