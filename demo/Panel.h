#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "benchmark/BenchmarkRun.h"
#include "demo/PanelInput.h"

namespace Ogre {
class ImGuiOverlay;
class Rectangle2D;
class SceneManager;
}

// Where a widget of the last frame was, in window pixels.
struct PanelItem {
    std::string label;
    float minX, minY, maxX, maxY;
    float centreX() const { return (minX + maxX) / 2; }
    float centreY() const { return (minY + maxY) / 2; }
};

// What the panel keeps of its own: what is typed into its fields and the answers it
// shows. Everything else it shows is read from the demo each frame.
struct PanelFields {
    char openPath[8192] = "";
    std::string openAnswer;
    int openPending = 0; // frames before a reading asked for runs; the seconds the last took
    double openSeconds = 0;
    char exportFolder[8192] = "";
    int exportForm = -1; // -1: none chosen yet
    std::string exportAnswer;
    int exportPending = 0;
    double exportSeconds = 0;
    char bakeModel[8192] = "";
    char bakeFolder[8192] = "";
    std::string bakeAnswer;
    int bakePending = 0;
    double bakeSeconds = 0;
    int phaseSet = 0;
    // The last finished run's phases, which the ratio table divides.
    std::vector<BenchmarkRun::MeasuredPhase> lastRun;
    std::vector<BenchmarkPhase> lastRunTable; // the table its phase numbers index
    bool lastRunStopped = false;
    bool lastRunShown = false;
    // Where the start page's text ends (window pixels), which the panel keeps clear of, and the
    // window size the panel was last placed for.
    float startPageRight = 0, startPageBottom = 0;
    std::pair<float, float> placedFor{0, 0};
    bool quitting = false; // asked and answered: the quit key is held until the program ends
};

// The Dear ImGui panel's machinery: the engine's ImGui overlay, made the first time the
// panel is shown (until then the program draws as it always has), its input, the frame
// times of the last seconds and the places of the widgets.
class Panel {
public:
    Panel(std::function<bool(OIS::KeyCode)> isToggleKey);
    ~Panel();

    // The scene the panel's window stands over: what it covers is not drawn.
    void placeOver(Ogre::SceneManager* manager) { sceneManager = manager; }

    // Takes effect at the start or the end of a frame, never inside ImGui's frame.
    void toggle() { wanted = !wanted; }
    bool isShown() const { return shown; }

    // Every frame, shown or not: the graph covers the seconds before it was opened too.
    void recordFrameTime(float dt);
    // The frame times of the last graphSeconds, oldest first, in milliseconds.
    const std::deque<float>& frameTimes() const { return frameMilliseconds; }
    static constexpr float graphSeconds = 5;

    // Starts ImGui's frame when the panel is shown; false when it is not.
    bool beginFrame(int windowWidth, int windowHeight);
    // After the window is built: who has the next frame's input; a hide asked for meanwhile.
    void endFrame();
    // The wheel's notches turned over the scene since the last call.
    float takeSceneWheel() { return input.takeSceneWheel(); }
    // Before the engine goes down.
    void release();

    // Keys pressed (true) or released from the panel's buttons, through the dispatcher to
    // every listener as a keyboard's would go: the keyboard is the demo's again first.
    void pressKeys(const std::vector<std::pair<OIS::KeyCode, bool>>& events);

    // Called after each widget worth pointing at, and once for the window itself.
    void recordItem(const std::string& label);
    void recordWindow();
    const PanelItem* item(const std::string& label) const;
    const std::vector<PanelItem>& items() const { return lastItems; }
    const PanelItem& windowArea() const { return window; }

    PanelFields fields;

private:
    void show();
    void hide();

    void coverScene();

    Ogre::ImGuiOverlay* overlay = nullptr; // owned by the overlay manager
    Ogre::SceneManager* sceneManager = nullptr;
    // Drawn before the scene where the opaque window will be, at the nearest depth and
    // in no colour: the scene's pixels behind the window fail the depth test early.
    std::unique_ptr<Ogre::Rectangle2D> sceneCover;
    float windowWidth = 1, windowHeight = 1;
    PanelInput input;
    bool wanted = false;
    bool shown = false;
    bool frameOpen = false;
    std::deque<float> frameMilliseconds;
    float graphedSeconds = 0;
    std::vector<PanelItem> currentItems;
    std::vector<PanelItem> lastItems;
    PanelItem window{"", 0, 0, 0, 0};
};
