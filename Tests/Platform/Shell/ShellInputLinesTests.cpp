/*
 * Checks how scripted input travels from text to the application. Words of a line are first parsed
 * into touch, accelerometer, pad or key records, with a reason given for each refusal. A headless
 * host then delivers a script tick by tick, and free functions record what reaches its callbacks
 * in a shared log, which the host test clears before use. The touch tracker and the game
 * controller are also driven directly, to check object identity, carried-over fields and the point
 * at which a press counts. Ticks have to be delivered in order, because later ones build on the
 * fingers still down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Shell/ShellHeadlessHost.h"
#include "Platform/Shell/ShellInputLines.h"
#include "Tests/SpacedWordsForTests.h"

namespace
{
TEST(ShellInputLines, FieldsAreCheckedOneByOne)
{
    struct Case
    {
        const char* kind;
        const char* words;
        bool valid;
    };
    // A touch is a finger from 0 to 255, a phase and two coordinates, then optionally a tap count
    // and a force. Coordinates may be negative but a force may not. 1e400 is refused because it is
    // beyond a double. For a key the last word is the state and the words before it the name, so
    // "down" alone has no name and "q" no state.
    const Case cases[] = {
        {"touch", "0 began 10 20", true},
        {"touch", "255 moved 1.5 -2 2 0.5", true},
        {"touch", "256 began 1 1", false},
        {"touch", "-1 began 1 1", false},
        {"touch", "0 sideways 1 1", false},
        {"touch", "0 began 1", false},
        {"touch", "0 began nan 1", false},
        {"touch", "0 began 1 1 two", false},
        {"touch", "0 began 1 1 1 -0.5", false},
        {"touch", "0 began %s%n 1", false},
        {"accel", "0.1 -0.2 -1", true},
        {"accel", "0 0", false},
        {"accel", "0 0 1e400", false},
        {"pad", "7 a 1", true},
        {"pad", "8 a 1", false},
        {"pad", "0 start 1", true},
        {"pad", "0 turbo 1", false},
        {"pad", "0 left-x 1.5", false},
        {"key", "space down", true},
        {"key", "left ctrl up", true},
        {"key", "q", false},
        {"key", "down", false},
        {"key", "q held", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.kind) + " " + test.words);
        const std::vector<std::string> words = SpacedWords(test.words);
        // A new string for each row, so a reason left by an earlier refusal cannot be taken for
        // this row's.
        std::string why;
        bool valid = false;
        if (std::string(test.kind) == "touch")
        {
            ShellTouchLine line;
            valid = ParseShellTouchLine(words, line, why);
        }
        else if (std::string(test.kind) == "accel")
        {
            ShellAccelLine line;
            valid = ParseShellAccelLine(words, line, why);
        }
        else if (std::string(test.kind) == "pad")
        {
            ShellPadLine line;
            valid = ParseShellPadLine(words, line, why);
        }
        else
        {
            ShellKeyLine line;
            valid = ParseShellKeyLine(words, line, why);
        }
        EXPECT_EQ(test.valid, valid);
        // A reason has to be given exactly when the line is refused, so a silent refusal fails,
        // and so does a reason beside an accepted line.
        EXPECT_EQ(test.valid, why.empty()) << why;
    }
}

// What the host hands on: one entry per callback, "touched/all".
std::vector<std::string>& ShellInputCallbacks()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}
// Writes one digit per touch that changed, then the number of all touches: two fingers beginning
// together give "00/2".
void ShellInputRecordTouches(ShellTouch* const* touches, size_t count, ShellTouch* const*, size_t allCount)
{
    std::string phases;
    for (size_t i = 0; i < count; ++i)
        phases += std::to_string(touches[i]->phase);
    ShellInputCallbacks().push_back(phases + "/" + std::to_string(allCount));
}
// Kept outside the log, so accelerometer lines do not disturb the comparisons of touch callbacks.
float s_ShellInputAccelX = 0.0f;
void ShellInputRecordKey(const ShellKeyLine& line)
{
    ShellInputCallbacks().push_back(line.name + (line.down ? " down" : " up"));
}
void ShellInputRecordAcceleration(float x, float, float, double)
{
    s_ShellInputAccelX = x;
}

TEST(ShellHeadlessHost, TouchLinesOfOneTickAreOneCallbackOverTheLiveTouches)
{
    ShellInputCallbacks().clear();
    ShellApplicationCallbacks callbacks {};
    callbacks.touches = &ShellInputRecordTouches;
    callbacks.acceleration = &ShellInputRecordAcceleration;
    callbacks.key = &ShellInputRecordKey;
    // Declared before the host, which is given its address, so it is destroyed after the host.
    ShellTouchView view {100.0, 50.0};
    ShellHeadlessHost host(callbacks, ParseShellEventScript("1 touch 0 began 1 1 2 0.5\n1 touch 1 began 2 2\n"
                                                            "2 touch 0 moved 3 1\n2 touch 0 ended 3 1\n2 accel 0.5 0 -1\n"
                                                            "3 touch 1 cancelled 2 2\n3 touch 1 moved 2 2\n"
                                                            "4 pad 1 a 1\n5 key left ctrl down\n5 key q up\n",
                                                            "events"));
    host.SetTouchView(&view);
    host.DeliverEventsForTick(1);
    ASSERT_EQ(1u, ShellInputCallbacks().size());
    EXPECT_EQ("00/2", ShellInputCallbacks()[0]);
    // A finger twice in one tick starts the next callback; the accelerometer line comes after.
    host.DeliverEventsForTick(2);
    // Finger 1 has no line in this tick but still counts among all touches, and finger 0 still
    // counts in the callback that reports its end. Hence 2 in both new entries.
    EXPECT_EQ((std::vector<std::string> {"00/2", "1/2", "3/2"}), ShellInputCallbacks());
    EXPECT_EQ(0.5f, s_ShellInputAccelX);
    EXPECT_EQ(1u, host.GetTouchTracker().GetLiveCount());
    // The cancelled finger is gone: its later move is refused.
    host.DeliverEventsForTick(3);
    // The last entry is still the cancel, so the refused move has added no callback of its own.
    EXPECT_EQ("4/1", ShellInputCallbacks().back());
    EXPECT_EQ(0u, host.GetTouchTracker().GetLiveCount());
    host.DeliverEventsForTick(4);
    // Naming pad 1 gives two pads, since they are counted from 0; pad 0 exists with nothing
    // pressed.
    ASSERT_EQ(2u, host.GetScriptedPads().GetCount());
    EXPECT_TRUE(host.GetScriptedPads().Get(1).IsPressed(kShellPadButtonA));
    EXPECT_FALSE(host.GetScriptedPads().Get(0).IsPressed(kShellPadButtonA));
    // Key names keep their spaces.
    host.DeliverEventsForTick(5);
    // Compares the last two entries, as the touch callbacks of the earlier ticks are still in the
    // log.
    EXPECT_EQ((std::vector<std::string> {"left ctrl down", "q up"}),
              std::vector<std::string>(ShellInputCallbacks().end() - 2, ShellInputCallbacks().end()));
}

TEST(ShellTouchTracker, TouchesKeepTheirIdentityAndCarryTheirFields)
{
    ShellTouchTracker tracker;
    ShellTouchView view {10.0, 10.0};
    tracker.SetView(&view);
    // Static, so the lambda can reach it without a capture. It keeps the touch's address after the
    // callback has returned, to compare it with the next one.
    static ShellTouch* s_Seen = nullptr;
    tracker.SetCallback([](ShellTouch* const* touches, size_t, ShellTouch* const*, size_t) { s_Seen = touches[0]; });
    ASSERT_TRUE(tracker.Report(7, kShellTouchBegan, ShellTouchPoint {1.0, 2.0}, 5.0, 2, 0.25f, 1.0f));
    tracker.Flush();
    ShellTouch* first = s_Seen;
    // This report gives no tap count or force. The 2 and 0.25 expected below are those of the
    // began report, while the old location moves to previousLocation.
    ASSERT_TRUE(tracker.Report(7, kShellTouchMoved, ShellTouchPoint {3.0, 4.0}, 5.5));
    tracker.Flush();
    EXPECT_EQ(first, s_Seen);
    EXPECT_EQ(&view, first->view);
    EXPECT_EQ(3.0, first->location.x);
    EXPECT_EQ(1.0, first->previousLocation.x);
    EXPECT_EQ(5.5, first->timestamp);
    EXPECT_EQ(2, first->tapCount);
    EXPECT_EQ(0.25f, first->force);
    // Finger 7 is still down, so a second began is refused; the end reported next is still
    // accepted.
    EXPECT_FALSE(tracker.Report(7, kShellTouchBegan, ShellTouchPoint {}, 6.0));
    ASSERT_TRUE(tracker.Report(7, kShellTouchEnded, ShellTouchPoint {3.0, 4.0}, 6.0));
    tracker.Flush();
    // Released by the host; another finger may now get the object only once nobody holds it.
    EXPECT_FALSE(first->IsHeld());
    EXPECT_FALSE(tracker.IsLive(7));
}

TEST(ShellGameController, AStartPressCallsThePauseHandlerOnce)
{
    static int s_Pauses = 0;
    // A static keeps its value when the tests are repeated in one process, so the count is set to
    // zero on each run.
    s_Pauses = 0;
    ShellGameController pad;
    pad.pauseHandler = [](const ShellGameController*) { ++s_Pauses; };
    pad.SetElement(kShellPadStart, 1.0f);
    // The element is already pressed, so the same value again is no new press, and the release
    // after it does not call the handler either.
    pad.SetElement(kShellPadStart, 1.0f);
    pad.SetElement(kShellPadStart, 0.0f);
    EXPECT_EQ(1, s_Pauses);
    // Triggers press above half travel.
    pad.SetElement(kShellPadLeftTrigger, 0.5f);
    // Exactly half is not yet a press: 0.5 stays released and 0.6 counts.
    EXPECT_FALSE(pad.IsPressed(kShellPadLeftTrigger));
    pad.SetElement(kShellPadLeftTrigger, 0.6f);
    EXPECT_TRUE(pad.IsPressed(kShellPadLeftTrigger));
}
}
