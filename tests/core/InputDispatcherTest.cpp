/*
 * Registers recording listeners with the application's input dispatcher, feeds it scripted key and
 * mouse events and checks what capture() delivers. The listeners write to one shared log, so its
 * order is the order of delivery across keyboard and mouse. Events are queued on the test devices
 * first and reach the listeners only at the next capture. The fixture takes its listeners out
 * again after each test, because the dispatcher holds pointers to them.
 */
#include <string>
#include <vector>

#include "CoreTestDemo.h"
#include "input/InputDispatcher.h"

// The dispatcher with the test keyboard and mouse of a started application: listener
// order, masking by an exclusive listener, capture order and mouse deltas.

namespace {
// Outlives the single test, which is why SetUp clears it; some tests also clear it between steps
// to look at one capture alone.
std::vector<std::string> eventLog;

// Writes its name and the numeric key code, so the expected entries are built from the same
// number.
struct RecordingKeyListener : KeyCommandListener {
    std::string name;
    void keyPressed(const OIS::KeyEvent& event) override
    {
        eventLog.push_back(name + " pressed " + std::to_string(event.key));
    }
    void keyReleased(const OIS::KeyEvent& event) override
    {
        eventLog.push_back(name + " released " + std::to_string(event.key));
    }
};

// Logs the relative movement carried by the event, not the pointer's position.
struct RecordingMouseListener : MouseCommandListener {
    std::string name;
    void mouseMoved(const OIS::MouseEvent& event) override
    {
        eventLog.push_back(name + " moved " + std::to_string(event.state.X.rel) + "," +
                           std::to_string(event.state.Y.rel));
    }
};

class Dispatcher : public StartedDemo {
protected:
    void SetUp() override
    {
        // Must come first: the dispatcher is fetched only after the application has been started.
        StartedDemo::SetUp();
        input = InputDispatcher::getSingleton();
        eventLog.clear();
        keyListeners[0].name = "low";
        keyListeners[1].name = "high";
        mouseListener.name = "mouse";
    }

    // The dispatcher outlives the test: leave it as the application expects it.
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so there may be no
        // dispatcher to restore.
        if (!input)
            return;
        // Clears the exclusive listeners whatever the test did, in case a fatal check ended it
        // before its own reset.
        input->setExclusiveKeyListener(nullptr);
        input->setExclusiveMouseListener(nullptr);
        // Not every test adds both listeners; removing one that is not registered has no effect,
        // so the loop needs no bookkeeping.
        for (RecordingKeyListener& listener : keyListeners)
            input->removeKeyListener(&listener);
        input->removeMouseListener(&mouseListener);
    }

    InputDispatcher* input = nullptr;
    // An array, so that keyListeners[0] has the lower address.
    RecordingKeyListener keyListeners[2];
    RecordingMouseListener mouseListener;
};

const std::string q = std::to_string(OIS::KC_Q);
}

TEST_F(Dispatcher, ListenersAreCalledInAddressOrderWhateverTheAddingOrder)
{
    // The expected log is the same in both passes, so only the listeners' addresses can decide the
    // order, not who was added first.
    for (bool lowFirst : {true, false}) {
        SCOPED_TRACE(lowFirst ? "low added first" : "high added first");
        eventLog.clear();
        input->addKeyListener(&keyListeners[lowFirst ? 0 : 1]);
        input->addKeyListener(&keyListeners[lowFirst ? 1 : 0]);
        demo.keyboard.tap(OIS::KC_Q);
        input->capture();
        // A tap queues a press and a release for the same capture. The press reaches both
        // listeners before the release reaches either.
        const std::vector<std::string> expected = {"low pressed " + q, "high pressed " + q, "low released " + q,
                                                   "high released " + q};
        EXPECT_EQ(eventLog, expected);
        // Leaves the dispatcher without these listeners, so that the second pass really adds them
        // in the opposite order.
        input->removeKeyListener(&keyListeners[0]);
        input->removeKeyListener(&keyListeners[1]);
    }
}

TEST_F(Dispatcher, AddingTwiceDeliversOnceAndOneRemovalTakesItOut)
{
    input->addKeyListener(&keyListeners[0]);
    input->addKeyListener(&keyListeners[0]);
    // Removing a listener that was never added changes nothing.
    input->removeKeyListener(&keyListeners[1]);
    demo.keyboard.press(OIS::KC_Q);
    input->capture();
    EXPECT_EQ(eventLog, std::vector<std::string>{"low pressed " + q});

    input->removeKeyListener(&keyListeners[0]);
    // The log must stay at one entry: a second registration left over from the double add would
    // record this release.
    demo.keyboard.release(OIS::KC_Q);
    input->capture();
    EXPECT_EQ(eventLog, std::vector<std::string>{"low pressed " + q});
}

TEST_F(Dispatcher, KeyboardIsCapturedBeforeTheMouse)
{
    input->addKeyListener(&keyListeners[0]);
    input->addMouseListener(&mouseListener);
    // The mouse is moved before the key is tapped, so the expected order cannot come from the
    // order in which the events were queued.
    demo.mouse.move(3, -4);
    demo.keyboard.tap(OIS::KC_Q);
    input->capture();
    const std::vector<std::string> expected = {"low pressed " + q, "low released " + q, "mouse moved 3,-4"};
    EXPECT_EQ(eventLog, expected);
}

TEST_F(Dispatcher, MouseDeltasAreThoseOfTheLastCaptureOnly)
{
    // Moves within one capture add up: 5 + 2 = 7 and -3 + 1 = -2. The second capture sees no
    // movement and must report 0 instead of keeping the old deltas.
    demo.mouse.move(5, -3);
    demo.mouse.move(2, 1);
    input->capture();
    EXPECT_EQ(input->getMouseDeltaX(), 7);
    EXPECT_EQ(input->getMouseDeltaY(), -2);
    input->capture();
    EXPECT_EQ(input->getMouseDeltaX(), 0);
    EXPECT_EQ(input->getMouseDeltaY(), 0);
}

TEST_F(Dispatcher, AnExclusiveListenerIsTheOnlyReceiverAndMasksPolledState)
{
    input->addKeyListener(&keyListeners[0]);
    input->addMouseListener(&mouseListener);
    // These listeners live only in this test body, so the exclusive slots must be set back to null
    // before it ends.
    RecordingKeyListener exclusiveKeys;
    exclusiveKeys.name = "exclusive";
    RecordingMouseListener exclusiveMouse;
    exclusiveMouse.name = "exclusive mouse";

    input->setExclusiveKeyListener(&exclusiveKeys);
    demo.keyboard.press(OIS::KC_Q);
    demo.mouse.move(6, 2);
    input->capture();
    // The key is physically down, but polling is masked while an exclusive listener is set. The
    // ordinary listener gets no entry in the log either.
    EXPECT_FALSE(input->isKeyDown(OIS::KC_Q));
    // The two maskings are independent: the mouse still answers.
    EXPECT_EQ(input->getMouseDeltaX(), 6);
    EXPECT_EQ(eventLog, (std::vector<std::string>{"exclusive pressed " + q, "mouse moved 6,2"}));

    eventLog.clear();
    input->setExclusiveMouseListener(&exclusiveMouse);
    demo.mouse.move(-1, 9);
    input->capture();
    // The movement still reaches the exclusive listener as -1,9; only the polled deltas are masked
    // to 0.
    EXPECT_EQ(input->getMouseDeltaX(), 0);
    EXPECT_EQ(input->getMouseDeltaY(), 0);
    EXPECT_EQ(eventLog, std::vector<std::string>{"exclusive mouse moved -1,9"});

    eventLog.clear();
    input->setExclusiveKeyListener(nullptr);
    input->setExclusiveMouseListener(nullptr);
    // Q has been held throughout, so it reads as down as soon as the mask is gone, without another
    // capture. Its release then goes to the ordinary listener, which never saw the press.
    EXPECT_TRUE(input->isKeyDown(OIS::KC_Q));
    demo.keyboard.release(OIS::KC_Q);
    input->capture();
    EXPECT_EQ(eventLog, std::vector<std::string>{"low released " + q});
}
