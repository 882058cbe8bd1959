#include "PanelDriving.h"

#include <cmath>
#include <cstdlib>
#include <imgui.h>

namespace {
void xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments;
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}
}

void PanelDriver::frames(int count)
{
    for (int i = 0; i < count; ++i)
        demo.renderFrame(frameSeconds);
}

void PanelDriver::keyDown(const std::string& keysym)
{
    xdotool("keydown " + keysym);
}

void PanelDriver::keyUp(const std::string& keysym)
{
    xdotool("keyup " + keysym);
}

void PanelDriver::key(const std::string& keysym, int heldFrames)
{
    keyDown(keysym);
    frames(heldFrames);
    keyUp(keysym);
    frames(2);
}

void PanelDriver::type(const std::string& text)
{
    xdotool("type --delay 20 '" + text + "'");
    frames(3);
}

PanelItem PanelDriver::item(const std::string& label) const
{
    const PanelItem* found = demo.panel.item(label);
    return found ? *found : PanelItem{"", 0, 0, 0, 0};
}

bool PanelDriver::pointAt(float x, float y)
{
    // OIS moves the pointer by whole pixels.
    x = std::floor(x);
    y = std::floor(y);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const ImVec2 at = ImGui::GetIO().MousePos;
        // Before the first motion ImGui knows no pointer: any motion tells it one.
        const bool known = at.x > -1e6f && at.y > -1e6f;
        const int dx = known ? int(std::lround(x - at.x)) : 1;
        const int dy = known ? int(std::lround(y - at.y)) : 1;
        if (known && dx == 0 && dy == 0)
            return true;
        xdotool("mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
        frames(2);
    }
    return false;
}

void PanelDriver::buttonDown()
{
    xdotool("mousedown 1");
    frames(3);
}

void PanelDriver::buttonUp()
{
    xdotool("mouseup 1");
    frames(3);
}

bool PanelDriver::click(const std::string& label)
{
    const PanelItem target = item(label);
    if (target.label.empty() || !pointAt(target.centreX(), target.centreY()))
        return false;
    buttonDown();
    buttonUp();
    return true;
}
