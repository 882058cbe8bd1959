/*
 * Turns test steps into xdotool commands run through the shell, then draws frames so that the demo
 * can read the X events they cause. Widget places come from what the panel recorded as it drew, so
 * a lookup tells of the last frame drawn, not of an event sent since. A command that fails throws,
 * which ends the test at that step.
 */
#include "PanelDriving.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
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
    // The release is read only when frames are drawn, so two follow before the caller looks at the
    // result.
    frames(2);
}

void PanelDriver::type(const std::string& text)
{
    // The shell gets the text in single quotes, so it must hold none itself.
    xdotool("type --delay 20 '" + text + "'");
    frames(3);
}

PanelItem PanelDriver::item(const std::string& label) const
{
    const PanelItem* found = demo.panel.item(label);
    return found ? *found : PanelItem{"", 0, 0, 0, 0};
}

namespace {
std::string xdotoolOutput(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("failed: " + command);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pclose(pipe) != 0)
        throw std::runtime_error("failed: " + command);
    return out;
}

int shellValue(const std::string& out, const std::string& name)
{
    const size_t at = out.find(name + "=");
    if (at == std::string::npos)
        throw std::runtime_error("no " + name + " in " + out);
    // stoi stops at the first character that is no digit: the line X=412 gives 412.
    return std::stoi(out.substr(at + name.size() + 1));
}
}

std::pair<int, int> PanelDriver::systemPointer() const
{
    size_t window = 0;
    demo.getWindow()->getCustomAttribute("WINDOW", &window);
    const std::string place = xdotoolOutput("getwindowgeometry --shell " + std::to_string(window));
    const std::string pointer = xdotoolOutput("getmouselocation --shell");
    // Both are screen pixels: a pointer at 1250 and a window at 106 give 1144.
    return {shellValue(pointer, "X") - shellValue(place, "X"), shellValue(pointer, "Y") - shellValue(place, "Y")};
}

void PanelDriver::moveTo(int x, int y)
{
    size_t window = 0;
    demo.getWindow()->getCustomAttribute("WINDOW", &window);
    // The -- ends the options, so that a negative coordinate is not taken for one.
    xdotool("mousemove --window " + std::to_string(window) + " -- " + std::to_string(x) + " " + std::to_string(y));
    frames(2);
}

bool PanelDriver::pointAt(float x, float y)
{
    const int atX = int(std::floor(x));
    const int atY = int(std::floor(y));
    moveTo(atX, atY);
    const ImVec2 at = ImGui::GetIO().MousePos;
    return at.x == float(atX) && at.y == float(atY);
}

void PanelDriver::buttonDown()
{
    xdotool("mousedown 1");
    frames(3);
}

void PanelDriver::buttonUp(int framesAfter)
{
    xdotool("mouseup 1");
    frames(framesAfter);
}

bool PanelDriver::click(const std::string& label)
{
    // A row below the panel's visible part is scrolled to, with the wheel over the panel.
    const PanelItem& window = demo.panel.windowArea();
    // In a window from 20 to 600, scrolling stops once the row ends above 596 or begins above 60.
    // At most 40 notches are sent.
    for (int notch = 0; notch < 40; ++notch) {
        const PanelItem below = item(label);
        if (below.label.empty() || below.maxY < window.maxY - 4 || below.minY < window.minY + 40)
            break;
        moveTo(int(window.centreX()), int(window.centreY()));
        xdotool("click 5");
        frames(2);
    }
    // Looked up again, as each notch moves the row.
    const PanelItem target = item(label);
    if (target.label.empty() || !pointAt(target.centreX(), target.centreY()))
        return false;
    buttonDown();
    buttonUp();
    return true;
}
