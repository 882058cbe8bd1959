/*
 * Passes OIS key and mouse events on to ImGui's input state and settles, frame by frame, whether
 * the panel or the rest of the program receives them. Between attach and detach the object listens
 * to the dispatcher, and its handlers write into ImGuiIO as events arrive. Once ImGui's frame has
 * begun, afterNewFrame applies the releases that were held back; once the window is built,
 * claimInput stores its bounds and takes or gives up the exclusive listener roles. The mouse
 * handlers test against those stored bounds, so they work with the window as it was last built.
 */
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
    // KeyMap tells ImGui which KeysDown slot stands for each of its named keys. The OIS code
    // itself is the slot, so keyPressed and keyReleased can index KeysDown without translating.
    for (const auto& key : keys)
        io.KeyMap[key.first] = int(key.second);
}

// ImGui's order of buttons: left 0, right 1, middle 2. The handlers drop an event when they get
// -1, which must not reach the arrays as an index.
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

// Where the pointer is, for the panel: the system's pointer when the desktop has it,
// otherwise the place OIS follows by the pointer's motion.
ImGuiIO& pointerAt(const OIS::MouseEvent& event)
{
    ImGuiIO& io = ImGui::GetIO();
    float x, y;
    if (InputDispatcher::getSingleton()->pointerPosition(x, y))
        io.MousePos = ImVec2(x, y);
    else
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
    // A second call must not register the listener twice. ImGui's context has to exist by now,
    // which Panel::show ensures by making the overlay first.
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
    // Panel::release calls this even if the panel was never shown or is already hidden, so a
    // repeated call has to do nothing.
    if (!attached || !InputDispatcher::exists())
        return;
    InputDispatcher* input = InputDispatcher::getSingleton();
    input->removeKeyListener(this);
    input->removeMouseListener(this);
    input->setExclusiveKeyListener(nullptr);
    input->setExclusiveMouseListener(nullptr);
    input->holdKeysOnScreen({});
    holdingKeyboard = false;
    turningScene = false;
    sceneWheel = 0;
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
    // The system's pointer, also when it has left the window or did not move.
    float x, y;
    if (InputDispatcher::getSingleton()->pointerPosition(x, y))
        io.MousePos = ImVec2(x, y);
    // ImGui has now read these keys as down, so clearing them here makes the next frame see the
    // release.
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
    // The far edges are outside: with x from 10 to 110, 10 is over the window and 110 is not. An
    // empty rectangle contains no point.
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
    // An open list or question takes the keys too: Escape closes it and quits nothing.
    holdingKeyboard = io.WantCaptureKeyboard || io.WantTextInput || !keysTaken.empty() ||
                      ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup);
    input->setExclusiveKeyListener(holdingKeyboard ? this : nullptr);
    // Mouse look only while a button pressed over the scene is held.
    input->setExclusiveMouseListener(turningScene ? nullptr : this);
}

// Panel::pressKeys needs this before sending its events, which would otherwise go to the panel as
// exclusive listener. The next claimInput may take the keyboard again.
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
    // A key pressed while the panel holds the keyboard keeps it held until that key is released,
    // so the demo does not receive a release whose press it never heard.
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
        // A tap shorter than a frame would be down and up again before ImGui looked. Its release
        // therefore waits for afterNewFrame, while a key pressed in an earlier frame is cleared at
        // once.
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
    // One notch is 120 units, so a Z.rel of 240 counts as 2.
    const float wheel = float(event.state.Z.rel) / 120.0f;
    // Over the scene the wheel is the camera's; over the panel, ImGui's.
    if (!overWindow(io.MousePos.x, io.MousePos.y) && !io.WantCaptureMouse)
        sceneWheel += wheel;
    else
        io.MouseWheel += wheel;
}

float PanelInput::takeSceneWheel()
{
    // Reading empties the sum, so a notch moves the camera once.
    const float steps = sceneWheel;
    sceneWheel = 0;
    return steps;
}

void PanelInput::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    ImGuiIO& io = pointerAt(event);
    const int b = buttonIndex(button);
    if (b < 0)
        return;
    // Over the scene and nothing of the panel's in hand: the drag turns the camera.
    if (!overWindow(io.MousePos.x, io.MousePos.y) && !io.WantCaptureMouse && !ImGui::IsAnyItemActive() &&
        !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup)) {
        turningScene = true;
        // Given up at once instead of at the next claimInput, which then leaves it free for as
        // long as turningScene is set.
        InputDispatcher::getSingleton()->setExclusiveMouseListener(nullptr);
    }
    io.MouseDown[b] = true;
    buttonsPressedThisFrame[b] = true;
}

void PanelInput::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    ImGuiIO& io = pointerAt(event);
    const int b = buttonIndex(button);
    if (b < 0)
        return;
    // As with keys, a click that starts and ends between two frames stays down until ImGui has
    // seen it.
    if (buttonsPressedThisFrame[b])
        buttonsReleasedLate[b] = true;
    else
        io.MouseDown[b] = false;
    // The drag lasts until all three buttons are up: with left and right held, letting go of right
    // keeps the camera turning. The next claimInput then takes the mouse back for the panel.
    if (!event.state.buttonDown(OIS::MB_Left) && !event.state.buttonDown(OIS::MB_Right) &&
        !event.state.buttonDown(OIS::MB_Middle))
        turningScene = false;
}
