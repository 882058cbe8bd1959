#pragma once

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>
#include <deque>
#include <set>

// A keyboard whose keys a test holds down. Presses and releases are queued and
// delivered on the next capture, as OIS does with buffered devices.
class TestKeyboard : public OIS::Keyboard {
public:
    TestKeyboard() : OIS::Keyboard("test", true, 0, nullptr) {}

    void press(OIS::KeyCode key);
    void release(OIS::KeyCode key);
    void releaseAll();
    // A press and a release, both delivered at the next capture.
    void tap(OIS::KeyCode key);

    bool isKeyDown(OIS::KeyCode key) const override { return held.count(key) != 0; }
    const std::string& getAsString(OIS::KeyCode) override { return name; }
    void copyKeyStates(char keys[256]) const override;
    void setBuffered(bool) override {}
    void capture() override;
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

private:
    struct Pending {
        OIS::KeyCode key;
        bool pressed;
    };
    std::set<OIS::KeyCode> held;
    std::deque<Pending> pending;
    std::string name = "test";
};

// A mouse whose relative motion a test sets; each capture reports the motion made
// since the previous one, and nothing when there was none.
class TestMouse : public OIS::Mouse {
public:
    TestMouse() : OIS::Mouse("test", true, 0, nullptr) {}

    void move(int dx, int dy);

    void setBuffered(bool) override {}
    void capture() override;
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

private:
    int pendingX = 0;
    int pendingY = 0;
};
