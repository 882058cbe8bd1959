#include "demo/PanelInput.h"

#include <algorithm>
#include <imgui.h>

#include "input/InputDispatcher.h"

namespace {
// OIS key codes are below 256, inside ImGui's KeysDown.
void mapKeys(ImGuiIO& io)
{
    const std::pair<ImGuiKey_, OIS::KeyCode> keys[] = {
        {ImGuiKey_Tab, OIS::KC_TAB},         {ImGuiKey_LeftArrow, OIS::KC_LEFT}, {ImGuiKey_RightArrow, OIS::KC_RIGHT},
        {ImGuiKey_UpArrow, OIS::KC_UP},      {ImGuiKey_DownArrow, OIS::KC_DOWN}, {ImGuiKey_PageUp, OIS::KC_PGUP},
        {ImGuiKey_PageDown, OIS::KC_PGDOWN}, {ImGuiKey_Home, OIS::KC_HOME},      {ImGuiKey_End, OIS::KC_END},
        {ImGuiKey_Insert, OIS::KC_INSERT},   {ImGuiKey_Delete, OIS::KC_DELETE},  {ImGuiKey_Backspace, OIS::KC_BACK},
        {ImGuiKey_Space, OIS::KC_SPACE},     {ImGuiKey_Enter, OIS::KC_RETURN},   {ImGuiKey_Escape, OIS::KC_ESCAPE},
        {ImGuiKey_KeyPadEnter, OIS::KC_NUMPADENTER},
        {ImGuiKey_A, OIS::KC_A}, {ImGuiKey_C, OIS::KC_C}, {ImGuiKey_V, OIS::KC_V},
        {ImGuiKey_X, OIS::KC_X}, {ImGuiKey_Y, OIS::KC_Y}, {ImGuiKey_Z, OIS::KC_Z},
    };
    for (const auto& key : keys)
        io.KeyMap[key.first] = int(key.second);
}

int buttonIndex(OIS::MouseButtonID button)
{
    switch (button) {
    case OIS::MB_Left:
        return 0;
    case OIS::MB_Right:
        return 1;
    case OIS::MB_Middle:
        return 2;
    default:
        return -1;
    }
}

// Where the pointer is, for the panel, from any mouse event.
ImGuiIO& pointerAt(const OIS::MouseEvent& event)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(float(event.state.X.abs), float(event.state.Y.abs));
    return io;
}
}

PanelInput::PanelInput(std::function<bool(OIS::KeyCode)> isToggleKey, std::function<void()> onToggleKey)
    : isToggleKey(std::move(isToggleKey)), onToggleKey(std::move(onToggleKey))
{
}

void PanelInput::attach()
{
    if (attached)
        return;
    mapKeys(ImGui::GetIO());
    InputDispatcher* input = InputDispatcher::getSingleton();
    input->addKeyListener(this);
    input->addMouseListener(this);
    attached = true;
}

void PanelInput::detach()
{
    if (!attached || !InputDispatcher::exists())
        return;
    InputDispatcher* input = InputDispatcher::getSingleton();
    input->removeKeyListener(this);
    input->removeMouseListener(this);
    input->setExclusiveKeyListener(nullptr);
    input->setExclusiveMouseListener(nullptr);
    input->holdKeysOnScreen({});
    holdingKeyboard = false;
    keysTaken.clear();
    attached = false;
}

void PanelInput::useWindowSize(int width, int height)
{
    OIS::Mouse* mouse = InputDispatcher::getSingleton()->getMouse();
    if (!mouse)
        return;
    // OIS keeps the pointer within these bounds; they are mutable for this.
    const OIS::MouseState& state = mouse->getMouseState();
    state.width = width;
    state.height = height;
}

void PanelInput::afterNewFrame()
{
    ImGuiIO& io = ImGui::GetIO();
    for (int key : keysReleasedLate)
        io.KeysDown[key] = false;
    keysReleasedLate.clear();
    keysPressedThisFrame.clear();
    for (int b = 0; b < 5; ++b) {
        if (buttonsReleasedLate[b])
            io.MouseDown[b] = false;
        buttonsReleasedLate[b] = false;
        buttonsPressedThisFrame[b] = false;
    }
}

bool PanelInput::overWindow(float x, float y) const
{
    return x >= windowMinX && x < windowMaxX && y >= windowMinY && y < windowMaxY;
}

void PanelInput::claimInput(const ImVec2& windowMin, const ImVec2& windowMax)
{
    windowMinX = windowMin.x;
    windowMinY = windowMin.y;
    windowMaxX = windowMax.x;
    windowMaxY = windowMax.y;
    const ImGuiIO& io = ImGui::GetIO();
    InputDispatcher* input = InputDispatcher::getSingleton();
    holdingKeyboard = io.WantCaptureKeyboard || io.WantTextInput || !keysTaken.empty();
    input->setExclusiveKeyListener(holdingKeyboard ? this : nullptr);
    input->setExclusiveMouseListener(io.WantCaptureMouse || overWindow(io.MousePos.x, io.MousePos.y) ? this : nullptr);
}

void PanelInput::releaseKeyboard()
{
    holdingKeyboard = false;
    keysTaken.clear();
    InputDispatcher::getSingleton()->setExclusiveKeyListener(nullptr);
}

void PanelInput::updateModifiers(OIS::KeyCode key, bool down)
{
    ImGuiIO& io = ImGui::GetIO();
    if (key == OIS::KC_LCONTROL || key == OIS::KC_RCONTROL)
        io.KeyCtrl = down;
    else if (key == OIS::KC_LSHIFT || key == OIS::KC_RSHIFT)
        io.KeyShift = down;
    else if (key == OIS::KC_LMENU || key == OIS::KC_RMENU)
        io.KeyAlt = down;
}

void PanelInput::keyPressed(const OIS::KeyEvent& event)
{
    ImGuiIO& io = ImGui::GetIO();
    const int key = int(event.key);
    if (key >= 0 && key < int(sizeof io.KeysDown / sizeof io.KeysDown[0])) {
        io.KeysDown[key] = true;
        keysPressedThisFrame.push_back(key);
    }
    updateModifiers(event.key, true);
    if (holdingKeyboard)
        keysTaken.insert(key);
    // Printable text only: control characters come as keys.
    if (event.text >= 32 && event.text != 127)
        io.AddInputCharacter(event.text);
    // The demo hears the toggle itself unless the panel holds the keyboard.
    if (holdingKeyboard && isToggleKey(event.key))
        onToggleKey();
}

void PanelInput::keyReleased(const OIS::KeyEvent& event)
{
    ImGuiIO& io = ImGui::GetIO();
    const int key = int(event.key);
    if (key >= 0 && key < int(sizeof io.KeysDown / sizeof io.KeysDown[0])) {
        if (std::find(keysPressedThisFrame.begin(), keysPressedThisFrame.end(), key) != keysPressedThisFrame.end())
            keysReleasedLate.push_back(key);
        else
            io.KeysDown[key] = false;
    }
    updateModifiers(event.key, false);
    keysTaken.erase(key);
}

void PanelInput::mouseMoved(const OIS::MouseEvent& event)
{
    ImGuiIO& io = pointerAt(event);
    io.MouseWheel += float(event.state.Z.rel) / 120.0f;
    // Onto the panel: this frame's motion turns no camera already.
    if (overWindow(io.MousePos.x, io.MousePos.y))
        InputDispatcher::getSingleton()->setExclusiveMouseListener(this);
}

void PanelInput::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    ImGuiIO& io = pointerAt(event);
    const int b = buttonIndex(button);
    if (b < 0)
        return;
    io.MouseDown[b] = true;
    buttonsPressedThisFrame[b] = true;
}

void PanelInput::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    ImGuiIO& io = pointerAt(event);
    const int b = buttonIndex(button);
    if (b < 0)
        return;
    if (buttonsPressedThisFrame[b])
        buttonsReleasedLate[b] = true;
    else
        io.MouseDown[b] = false;
}
