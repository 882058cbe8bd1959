#pragma once

#include <string>

#include "TestDemo.h"

// Drives the demo's real window on the X server as a person would: xdotool's key presses,
// pointer motion and buttons go through X and OIS to the panel. The pointer is moved
// relative to where ImGui sees it, as OIS follows the pointer only by its motion.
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
    // Moves ImGui's pointer there; false when it could not.
    bool pointAt(float x, float y);
    void buttonDown();
    void buttonUp();
    // Points at the widget's middle and clicks it; false when the panel did not draw it.
    bool click(const std::string& label);

    static constexpr float frameSeconds = 1.0f / 30;

private:
    TestDemo& demo;
};
