#include "demo/Panel.h"

#include <Overlay/OgreImGuiOverlay.h>
#include <OgreOverlayManager.h>
#include <imgui.h>
#include <iostream>

#include "input/InputDispatcher.h"

Panel::Panel(std::function<bool(OIS::KeyCode)> isToggleKey)
    : input(std::move(isToggleKey), [this] { toggle(); })
{
}

Panel::~Panel() = default;

void Panel::recordFrameTime(float dt)
{
    frameMilliseconds.push_back(dt * 1000);
    graphedSeconds += dt;
    while (frameMilliseconds.size() > 1 && graphedSeconds - frameMilliseconds.front() / 1000 >= graphSeconds) {
        graphedSeconds -= frameMilliseconds.front() / 1000;
        frameMilliseconds.pop_front();
    }
}

void Panel::show()
{
    if (!overlay) {
        // The headers this program is built with must be those of the ImGui inside the engine.
        if (!ImGui::DebugCheckVersionAndDataLayout(IMGUI_VERSION, sizeof(ImGuiIO), sizeof(ImGuiStyle), sizeof(ImVec2),
                                                   sizeof(ImVec4), sizeof(ImDrawVert), sizeof(ImDrawIdx))) {
            std::cerr << "VantorelDemo: no panel: the ImGui headers (" << IMGUI_VERSION
                      << ") are not those of the engine's ImGui overlay (" << ImGui::GetVersion() << ")" << std::endl;
            wanted = false;
            return;
        }
        overlay = new Ogre::ImGuiOverlay();
        // No imgui.ini in the user's working directory: the panel opens the same way every time.
        ImGui::GetIO().IniFilename = nullptr;
        // Lists and questions hide what is under them, the frame-rate overlay's figures too.
        ImGui::GetStyle().Colors[ImGuiCol_PopupBg].w = 1;
        // Above the information and frame-rate overlays (400 and 500 in their scripts).
        overlay->setZOrder(600);
        Ogre::OverlayManager::getSingleton().addOverlay(overlay);
    }
    overlay->show();
    // The desktop has the pointer while the panel is up; where it cannot (a test's own
    // devices), ImGui draws one.
    InputDispatcher* dispatcher = InputDispatcher::getSingleton();
    dispatcher->setPointerFree(true);
    ImGui::GetIO().MouseDrawCursor = !dispatcher->desktopHasPointer();
    input.attach();
    shown = true;
}

void Panel::hide()
{
    if (frameOpen) {
        ImGui::EndFrame();
        frameOpen = false;
    }
    overlay->hide();
    input.detach();
    InputDispatcher::getSingleton()->setPointerFree(false);
    lastItems.clear();
    shown = false;
}

bool Panel::beginFrame(int windowWidth, int windowHeight)
{
    if (wanted && !shown)
        show();
    else if (!wanted && shown)
        hide();
    if (!shown)
        return false;
    input.useWindowSize(windowWidth, windowHeight);
    Ogre::ImGuiOverlay::NewFrame();
    input.afterNewFrame();
    frameOpen = true;
    currentItems.clear();
    return true;
}

void Panel::endFrame()
{
    if (!frameOpen)
        return;
    lastItems.swap(currentItems);
    input.claimInput(ImVec2(window.minX, window.minY), ImVec2(window.maxX, window.maxY));
    if (!wanted)
        hide();
    // The overlay renders ImGui's frame when the scene is drawn.
    frameOpen = false;
}

void Panel::release()
{
    input.detach();
}

void Panel::pressKeys(const std::vector<std::pair<OIS::KeyCode, bool>>& events)
{
    if (events.empty())
        return;
    input.releaseKeyboard();
    InputDispatcher* dispatcher = InputDispatcher::getSingleton();
    for (const auto& [key, pressed] : events) {
        const OIS::KeyEvent event(dispatcher->getKeyboard(), key, 0);
        if (pressed)
            dispatcher->keyPressed(event);
        else
            dispatcher->keyReleased(event);
    }
}

void Panel::recordItem(const std::string& label)
{
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    currentItems.push_back({label, min.x, min.y, max.x, max.y});
}

void Panel::recordWindow()
{
    const ImVec2 min = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    window = {"", min.x, min.y, min.x + size.x, min.y + size.y};
}

const PanelItem* Panel::item(const std::string& label) const
{
    for (const PanelItem& candidate : lastItems) {
        if (candidate.label == label)
            return &candidate;
    }
    return nullptr;
}
