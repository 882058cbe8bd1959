#include "demo/Panel.h"

#include <Overlay/OgreImGuiOverlay.h>
#include <OgreMaterialManager.h>
#include <OgreOverlayManager.h>
#include <OgrePass.h>
#include <OgreRectangle2D.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <imgui.h>
#include <iostream>

#include "input/InputDispatcher.h"

Panel::Panel(std::function<bool(OIS::KeyCode)> isToggleKey)
    : input(std::move(isToggleKey), [this] { toggle(); })
{
}

Panel::~Panel() = default;

void Panel::coverScene()
{
    if (!sceneManager)
        return;
    if (!sceneCover) {
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(
            "Vantorel/PanelSceneCover", Ogre::ResourceGroupManager::INTERNAL_RESOURCE_GROUP_NAME);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setColourWriteEnabled(false);
        pass->setDepthCheckEnabled(true);
        pass->setDepthFunction(Ogre::CMPF_ALWAYS_PASS);
        pass->setDepthWriteEnabled(true);
        pass->setLightingEnabled(false);
        pass->setCullingMode(Ogre::CULL_NONE);
        sceneCover = std::make_unique<Ogre::Rectangle2D>(false);
        sceneCover->setMaterial(material);
        sceneCover->setRenderQueueGroup(Ogre::RENDER_QUEUE_BACKGROUND);
        sceneCover->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
        sceneManager->getRootSceneNode()->attachObject(sceneCover.get());
    }
    // From window pixels to the identity projection's -1 to 1, y up; at z -1, the near plane.
    const auto x = [&](float pixels) { return 2 * pixels / windowWidth - 1; };
    const auto y = [&](float pixels) { return 1 - 2 * pixels / windowHeight; };
    sceneCover->setCorners(x(window.minX), y(window.minY), x(window.maxX), y(window.maxY), false);
    sceneCover->setVisible(shown && window.maxX > window.minX);
}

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
        // Opaque: the scene behind the window is not drawn at all (coverScene), and lists and
        // questions hide what is under them, the frame-rate overlay's figures too.
        ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1;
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
    if (sceneCover)
        sceneCover->setVisible(false);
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
    this->windowWidth = float(windowWidth);
    this->windowHeight = float(windowHeight);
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
    coverScene();
    if (!wanted)
        hide();
    // The overlay renders ImGui's frame when the scene is drawn.
    frameOpen = false;
}

void Panel::release()
{
    input.detach();
    // Before the scene goes with the engine.
    if (sceneCover && sceneCover->getParentSceneNode())
        sceneCover->detachFromParent();
    sceneCover.reset();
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
