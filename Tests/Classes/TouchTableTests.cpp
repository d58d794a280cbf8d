#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Input/TouchTable.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Platform/Shell/ShellTouch.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr TouchScreenSize kTouchTestScreen = {200.0f, 100.0f};

// A table fed through the platform path: test touches with a live set, a main view of 100x50
// points over a 200x100 pixel screen, an input manager and a GUI event queue of its own.
class TouchTableTest : public ::testing::Test
{
protected:
    static constexpr int kFingers = 160;

    void SetUp() override
    {
        m_MainView.boundsWidth = 100.0;
        m_MainView.boundsHeight = 50.0;
        m_Table.Initialize();
        ShellStateFlags& flags = GetShellStateFlags();
        m_SavedFlags = flags;
        flags.os80 = flags.os90 = true;
        RegisterLogMessageCallback(&CollectLog, this);
    }
    void TearDown() override
    {
        UnregisterLogMessageCallback(&CollectLog, this);
        m_Table.Reset();
        GetShellStateFlags() = m_SavedFlags;
    }
    static void CollectLog(const void* self, const char* message, const char*, LogType, bool)
    {
        static_cast<TouchTableTest*>(const_cast<void*>(self))->m_Log += std::string(message) + "\n";
    }

    // One callback for the finger: phase, location in points, the live set as all touches.
    void Event(int finger, int32_t phase, double x, double y, int32_t taps = 1, ShellTouchView* view = nullptr)
    {
        ShellTouch& touch = m_Touches[finger];
        if (phase == kShellTouchBegan)
        {
            touch.Begin(view != nullptr ? view : &m_MainView, ShellTouchPoint {x, y}, m_Time);
            touch.type = m_NextType;
            m_Live.push_back(&touch);
        }
        else
            touch.MoveTo(ShellTouchPoint {x, y}, m_Time);
        touch.phase = phase;
        touch.tapCount = taps;
        m_Time += 0.01;
        ShellTouch* one = &touch;
        m_Table.ProcessTouchEvents(&one, 1, m_Live.data(), m_Live.size(), &m_MainView, kTouchTestScreen);
        if (phase == kShellTouchEnded || phase == kShellTouchCancelled)
            Forget(finger);
    }
    void Forget(int finger) { m_Live.erase(std::remove(m_Live.begin(), m_Live.end(), &m_Touches[finger]), m_Live.end()); }
    // The frame's touch step, and the end of frame the player loop gives the input manager.
    void Frame()
    {
        m_Table.UpdateTouchesForFrame(&m_Input, m_Queue, kTouchTestScreen);
        m_Input.NewFrame();
    }

    // "fingerId:phase" of each published record, in order.
    std::string Published() const
    {
        std::string text;
        for (uint32_t i = 0; i < m_Table.GetTouchCount(); ++i)
        {
            const TouchTableEntry& entry = m_Table.GetPublished(i);
            text += (text.empty() ? "" : " ") + std::to_string(entry.fingerId) + ":" + std::to_string(entry.phase);
        }
        return text;
    }

    TouchTable m_Table;
    ShellTouchView m_MainView;
    ShellTouch m_Touches[kFingers];
    std::vector<ShellTouch*> m_Live;
    InputManager m_Input {kMemManager, kCreateObjectDefault};
    InputEventQueue m_Queue;
    double m_Time = 1.0;
    ShellStateFlags m_SavedFlags {};
    int32_t m_NextType = kShellTouchDirect;
    std::string m_Log;
};

// Script words: b<f> began, m<f> moved, e<f> ended, c<f> cancelled (finger f at 10+f, 10 points,
// a move one point right), x<f> the platform stops reporting finger f, n<f> finger f begins in
// an event whose live set leaves it out, "|" a frame.
struct TouchScriptCase
{
    const char* name;
    const char* script;
    // The published records after each frame.
    std::vector<const char*> frames;
};

TEST_F(TouchTableTest, ScriptedFramesPublishTheRecordsTheirEventsGive)
{
    const TouchScriptCase cases[] = {
        {"tap within one frame", "b0 e0 | |", {"0:0", "0:3"}},
        {"resting finger", "b0 | | m0 | e0 | |", {"0:0", "0:2", "0:1", "0:3", ""}},
        {"lowest free id", "b0 b1 b2 | e1 | b3 |", {"0:0 1:0 2:0", "0:2 1:3 2:2", "0:2 1:0 2:2"}},
        {"stale touch", "b0 b1 | x0 m1 |", {"0:0 1:0", "0:4 1:1"}},
        {"cancel in a later frame", "b0 | c0 | |", {"0:0", "0:4", ""}},
        // Repeated events with the same live set, then a touch whose event leaves it out.
        {"new touch missing from a repeated live set", "b0 m0 m0 n1 | m0 |", {"0:0 1:4", "0:1"}},
        {"touch dropped from a repeated live set", "b0 b1 m0 m0 | m1 m1 x0 m1 |", {"0:0 1:0", "0:4 1:1"}},
    };
    for (const TouchScriptCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_Table.Initialize();
        m_Live.clear();
        std::istringstream words(test.script);
        size_t frame = 0;
        double x[kFingers] = {};
        for (std::string word; words >> word;)
        {
            if (word == "|")
            {
                Frame();
                ASSERT_LT(frame, test.frames.size());
                EXPECT_EQ(test.frames[frame], Published()) << "frame " << frame;
                ++frame;
                continue;
            }
            const int finger = std::stoi(word.substr(1));
            switch (word[0])
            {
                case 'b': x[finger] = 10.0 + finger; Event(finger, kShellTouchBegan, x[finger], 10.0); break;
                case 'm': x[finger] += 1.0; Event(finger, kShellTouchMoved, x[finger], 10.0); break;
                case 'e': Event(finger, kShellTouchEnded, x[finger], 10.0); break;
                case 'c': Event(finger, kShellTouchCancelled, x[finger], 10.0); break;
                case 'x': Forget(finger); break;
                case 'n':
                {
                    ShellTouch* touch = &m_Touches[finger];
                    touch->Begin(&m_MainView, ShellTouchPoint {10.0 + finger, 10.0}, m_Time);
                    m_Table.ProcessTouchEvents(&touch, 1, m_Live.data(), m_Live.size(), &m_MainView, kTouchTestScreen);
                    break;
                }
            }
        }
        EXPECT_EQ(test.frames.size(), frame);
    }
    EXPECT_NE(std::string::npos, m_Log.find("Stale touch detected!"));
}

TEST_F(TouchTableTest, PublishedRecordsCarryPositionsDeltasAndTaps)
{
    // The two corners of the main view, then a move of one point right and one down.
    Event(0, kShellTouchBegan, 0.0, 0.0, 2);
    Event(1, kShellTouchBegan, 100.0, 50.0);
    Frame();
    TouchRecord corner {};
    ASSERT_TRUE(m_Table.GetTouch(0, corner));
    EXPECT_EQ(0.0f, corner.position.x);
    EXPECT_EQ(100.0f, corner.position.y);
    EXPECT_EQ(2, corner.tapCount);
    EXPECT_EQ(1.0f, corner.pressure);
    ASSERT_TRUE(m_Table.GetTouch(1, corner));
    EXPECT_EQ(200.0f, corner.position.x);
    EXPECT_EQ(0.0f, corner.position.y);
    EXPECT_EQ(100.0f, corner.rawPosition.x);

    Event(0, kShellTouchMoved, 1.0, 1.0);
    Event(0, kShellTouchMoved, 2.0, 2.0);
    Frame();
    TouchRecord moved {};
    ASSERT_TRUE(m_Table.GetTouch(0, moved));
    EXPECT_EQ(kShellTouchMoved, moved.phase);
    // Both events' movements add up: two points are four pixels each way (y turned up).
    EXPECT_FLOAT_EQ(4.0f, moved.deltaPosition.x);
    EXPECT_FLOAT_EQ(-4.0f, moved.deltaPosition.y);
    // Seconds since the touch's previous event, in the frame before.
    EXPECT_NEAR(0.03f, moved.deltaTime, 1e-5f);

    Frame();
    TouchRecord resting {};
    ASSERT_TRUE(m_Table.GetTouch(0, resting));
    EXPECT_EQ(kShellTouchStationary, resting.phase);
    EXPECT_EQ(0.0f, resting.deltaPosition.x);
    EXPECT_EQ(0.0f, resting.deltaPosition.y);

    // An index equal to the count copies nothing.
    TouchRecord untouched {};
    untouched.fingerId = 77;
    EXPECT_FALSE(m_Table.GetTouch(m_Table.GetTouchCount(), untouched));
    EXPECT_EQ(77, untouched.fingerId);
}

// The bits of a float: a sign of zero or a last-place rounding shows.
uint32_t TouchTableBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Points to pixels, one float32 step at a time: the x fraction of the width, one less the y
// fraction of the height, each times the screen's size; a view without bounds gives the origin.
Vector2f TouchTableExpectedPixels(double x, double y, const ShellTouchView& view)
{
    const float width = float(view.boundsWidth), height = float(view.boundsHeight);
    if (width <= 0.0f || height <= 0.0f)
        return Vector2f();
    return Vector2f(kTouchTestScreen.width * (float(x) / width), kTouchTestScreen.height * (1.0f - float(y) / height));
}

TEST_F(TouchTableTest, PositionsAndDeltasRoundAsSingleStepsInFloat)
{
    struct PixelCase
    {
        const char* name;
        double width, height;
        double fromX, fromY, toX, toY;
    };
    const PixelCase cases[] = {
        {"thirds of odd bounds", 333.3, 77.7, 1.0 / 3.0, 2.0 / 3.0, 100.1, 70.07},
        {"doubles that round on the way to float", 1024.0, 768.0, 0.1000000000000000055, 767.99999999, 511.5000001, 0.3},
        {"negative zero stays negative", 100.0, 50.0, -0.0, -0.0, -0.0, 50.0},
        {"outside the view", 100.0, 50.0, -40.25, 75.5, 1e6, -1e6},
        {"a view without width", 0.0, 50.0, 10.0, 10.0, 20.0, 20.0},
        {"a view with negative height", 100.0, -50.0, 10.0, 10.0, 20.0, 20.0},
    };
    for (const PixelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShellTouchView view {c.width, c.height};
        Event(0, kShellTouchBegan, c.fromX, c.fromY, 1, &view);
        Frame();
        Event(0, kShellTouchMoved, c.toX, c.toY);
        Frame();
        ASSERT_EQ(1u, m_Table.GetTouchCount());
        const TouchTableEntry& entry = m_Table.GetPublished(0);
        const Vector2f from = TouchTableExpectedPixels(c.fromX, c.fromY, view);
        const Vector2f to = TouchTableExpectedPixels(c.toX, c.toY, view);
        EXPECT_EQ(TouchTableBits(to.x), TouchTableBits(entry.position.x));
        EXPECT_EQ(TouchTableBits(to.y), TouchTableBits(entry.position.y));
        EXPECT_EQ(TouchTableBits(float(c.toX)), TouchTableBits(entry.rawPosition.x));
        EXPECT_EQ(TouchTableBits(float(c.toY)), TouchTableBits(entry.rawPosition.y));
        // The frame's first move starts the delta at zero.
        EXPECT_EQ(TouchTableBits(0.0f + (to.x - from.x)), TouchTableBits(entry.deltaPosition.x));
        EXPECT_EQ(TouchTableBits(0.0f + (to.y - from.y)), TouchTableBits(entry.deltaPosition.y));
        Event(0, kShellTouchEnded, c.toX, c.toY);
        Frame();
        Frame();
    }
}

TEST_F(TouchTableTest, OneCallbackOfKnownAndNewTouchesAppliesEachTouchOnce)
{
    Event(0, kShellTouchBegan, 10.0, 10.0);
    Event(1, kShellTouchBegan, 20.0, 10.0);
    Frame();
    // Two moves of known touches around a new touch, in one callback: each touch counts once,
    // in its order.
    m_Touches[0].MoveTo(ShellTouchPoint {11.0, 10.0}, m_Time);
    m_Touches[0].phase = kShellTouchMoved;
    m_Touches[2].Begin(&m_MainView, ShellTouchPoint {25.0, 10.0}, m_Time);
    m_Touches[1].MoveTo(ShellTouchPoint {22.0, 10.0}, m_Time);
    m_Touches[1].phase = kShellTouchMoved;
    m_Live.push_back(&m_Touches[2]);
    ShellTouch* const batch[] = {&m_Touches[0], &m_Touches[2], &m_Touches[1]};
    m_Table.ProcessTouchEvents(batch, 3, m_Live.data(), m_Live.size(), &m_MainView, kTouchTestScreen);
    Frame();
    ASSERT_EQ("0:1 1:1 2:0", Published());
    EXPECT_EQ(&m_Touches[2], m_Table.GetPublished(2).touch);
    // A point is two pixels: one point right for finger 0, two for finger 1.
    EXPECT_EQ(2.0f, m_Table.GetPublished(0).deltaPosition.x);
    EXPECT_EQ(4.0f, m_Table.GetPublished(1).deltaPosition.x);
    EXPECT_EQ(50.0f, m_Table.GetPublished(2).position.x);
    EXPECT_EQ(std::string::npos, m_Log.find("Stale touch detected!"));
}

TEST_F(TouchTableTest, TheHundredTwentyNinthTouchIsNotReported)
{
    for (int finger = 0; finger < 129; ++finger)
        Event(finger, kShellTouchBegan, 5.0, 5.0);
    EXPECT_NE(std::string::npos, m_Log.find("Out of free touches!"));
    Frame();
    EXPECT_EQ(128u, m_Table.GetTouchCount());
    EXPECT_EQ(127, m_Table.GetPublished(127).fingerId);
    EXPECT_EQ(&m_Touches[127], m_Table.GetPublished(127).touch);

    // Once a slot is free the waiting finger takes it on its next event.
    Event(5, kShellTouchEnded, 5.0, 5.0);
    Frame();
    Event(128, kShellTouchMoved, 6.0, 5.0);
    Frame();
    EXPECT_EQ(&m_Touches[128], m_Table.GetPublished(5).touch);
    EXPECT_EQ(5, m_Table.GetPublished(5).fingerId);
}

TEST_F(TouchTableTest, IgnoredViewsAreSkippedAndMainRelativeViewsUseTheMainView)
{
    ShellTouchView toolbar {100.0, 10.0};
    ShellTouchView banner {50.0, 10.0};
    m_Table.SetViewTouchMode(&toolbar, 0);
    m_Table.SetViewTouchMode(&banner, 1);
    Event(0, kShellTouchBegan, 10.0, 5.0, 1, &toolbar);
    Event(1, kShellTouchBegan, 25.0, 25.0, 1, &banner);
    Frame();
    // The toolbar's finger takes no slot.
    ASSERT_EQ("0:0", Published());
    EXPECT_EQ(&m_Touches[1], m_Table.GetPublished(0).touch);
    EXPECT_EQ(50.0f, m_Table.GetPublished(0).position.x);
    EXPECT_EQ(50.0f, m_Table.GetPublished(0).position.y);

    // Cleared, the banner's touches are located in its own bounds.
    m_Table.ClearViewTouchMode(&banner);
    Event(1, kShellTouchMoved, 25.0, 5.0);
    Frame();
    EXPECT_EQ(100.0f, m_Table.GetPublished(0).position.x);
    EXPECT_EQ(50.0f, m_Table.GetPublished(0).position.y);
}

TEST_F(TouchTableTest, ForceTouchReportsForceAsPressure)
{
    m_Table.SetForceTouchAvailable(true);
    Event(0, kShellTouchBegan, 1.0, 1.0);
    m_Touches[0].force = 0.25f;
    m_Touches[0].maximumPossibleForce = 6.0f;
    Event(0, kShellTouchMoved, 2.0, 1.0);
    Frame();
    EXPECT_EQ(0.25f, m_Table.GetPublished(0).pressure);
    EXPECT_EQ(6.0f, m_Table.GetPublished(0).maximumPossiblePressure);
    m_Table.SetForceTouchAvailable(false);
}

TEST_F(TouchTableTest, TouchesEmulateMouseButtonsPositionAndGuiEvents)
{
    Event(0, kShellTouchBegan, 10.0, 10.0);
    Frame();
    EXPECT_TRUE(m_Input.GetKey(323));
    EXPECT_FALSE(m_Input.GetKey(324));
    Event(1, kShellTouchBegan, 30.0, 10.0);
    Frame();
    EXPECT_TRUE(m_Input.GetKey(323));
    EXPECT_TRUE(m_Input.GetKey(324));
    // The average of the two fingers, in pixels with the origin at the bottom left.
    EXPECT_EQ(40.0f, m_Input.GetMousePosition().x);
    EXPECT_EQ(80.0f, m_Input.GetMousePosition().y);

    m_Queue.Clear();
    Event(0, kShellTouchEnded, 10.0, 10.0);
    Event(1, kShellTouchEnded, 30.0, 10.0);
    Frame();
    EXPECT_FALSE(m_Input.GetKey(323));
    EXPECT_FALSE(m_Input.GetKey(324));
    // Both buttons go up in the frame that publishes the ends, each with the off-screen up.
    std::vector<std::string> events;
    InputEvent event;
    while (m_Queue.PopEvent(event))
        events.push_back(std::to_string(event.type) + "/" + std::to_string(event.button) +
                         (event.mousePosition.x == FLT_MAX && event.mousePosition.y == FLT_MAX ? " off" : ""));
    const std::vector<std::string> expected = {"1/0", "1/0 off", "1/1", "1/0 off"};
    EXPECT_EQ(expected, events);
}

TEST_F(TouchTableTest, MouseEventsMoveDragAndPressWithTheTopLeftOrigin)
{
    Event(0, kShellTouchBegan, 10.0, 10.0, 3);
    Frame();
    InputEvent event;
    // The first frame moves the mouse from the origin and presses button 0.
    ASSERT_TRUE(m_Queue.PopEvent(event));
    EXPECT_EQ(kInputEventMouseMove, event.type);
    EXPECT_EQ(20.0f, event.mousePosition.x);
    EXPECT_EQ(20.0f, event.mousePosition.y);
    EXPECT_EQ(3, event.clickCount);
    EXPECT_EQ(1.0f, event.pressure);
    ASSERT_TRUE(m_Queue.PopEvent(event));
    EXPECT_EQ(kInputEventMouseDown, event.type);
    EXPECT_FALSE(m_Queue.PopEvent(event));

    Event(0, kShellTouchMoved, 12.0, 10.0);
    Frame();
    ASSERT_TRUE(m_Queue.PopEvent(event));
    EXPECT_EQ(kInputEventMouseDrag, event.type);
    EXPECT_EQ(4.0f, event.delta.x);
    EXPECT_FALSE(m_Queue.PopEvent(event));
}

TEST_F(TouchTableTest, IndirectTouchesNeitherMoveNorDiluteTheMouse)
{
    Event(0, kShellTouchBegan, 10.0, 10.0);
    m_NextType = kShellTouchIndirect;
    Event(1, kShellTouchBegan, 90.0, 40.0);
    Frame();
    // The average is the direct finger's alone, not half of it.
    EXPECT_EQ(20.0f, m_Input.GetMousePosition().x);
    EXPECT_EQ(80.0f, m_Input.GetMousePosition().y);
    EXPECT_EQ(1u, m_Table.GetActiveTouchCount());

    // With only the indirect touch left, the mouse stays where it was. The published end is
    // no active touch, nor is the indirect one.
    Event(0, kShellTouchEnded, 10.0, 10.0);
    Frame();
    EXPECT_EQ("0:3 1:2", Published());
    EXPECT_EQ(0u, m_Table.GetActiveTouchCount());
    Frame();
    EXPECT_EQ("1:2", Published());
    EXPECT_EQ(0u, m_Table.GetActiveTouchCount());
    EXPECT_EQ(20.0f, m_Input.GetMousePosition().x);
    EXPECT_EQ(80.0f, m_Input.GetMousePosition().y);
    m_NextType = kShellTouchDirect;
}
}
