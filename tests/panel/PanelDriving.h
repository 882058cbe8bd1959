#pragma once

#include <string>
#include <utility>

#include "TestDemo.h"

// Drives the demo's real window on the X server as a person would: xdotool's key presses,
// pointer motion and buttons go through X and OIS to the panel.
class PanelDriver {
public:
    explicit PanelDriver(TestDemo& demo) : demo(demo) {}

    void frames(int count);
    // Held for some frames, as a key polled once a frame is held.
    void key(const std::string& keysym, int heldFrames = 4);
    void keyDown(const std::string& keysym);
    void keyUp(const std::string& keysym);
    void type(const std::string& text);
    // The widget's place in the last frame; an empty label when the panel did not draw it.
    PanelItem item(const std::string& label) const;
    // Where the system's pointer is, in the window's pixels, as X tells it.
    std::pair<int, int> systemPointer() const;
    // Puts the system's pointer there, in the window's pixels (outside it too).
    void moveTo(int x, int y);
    // Puts the system's pointer there; false when ImGui's pointer is not there with it.
    bool pointAt(float x, float y);
    void buttonDown();
    void buttonUp(int framesAfter = 3);
    // Points at the widget's middle and clicks it; false when the panel did not draw it.
    bool click(const std::string& label);

    static constexpr float frameSeconds = 1.0f / 30;

private:
    TestDemo& demo;
};
