#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Misc/InputEventQueue.h"

namespace
{
InputEvent MakeEvent(int32_t type, int32_t display, const char* command = nullptr)
{
    InputEvent event(display);
    event.type = type;
    event.SetCommandName(command);
    return event;
}

class InputEventQueueTest : public testing::Test
{
protected:
    void TearDown() override { GetInputEventQueue().Clear(); }
    InputEventQueue& m_Queue = GetInputEventQueue();
};
}

TEST_F(InputEventQueueTest, IgnoredAndType16EventsAreDropped)
{
    m_Queue.PushEvent(MakeEvent(kInputEventIgnore, 0));
    m_Queue.PushEvent(MakeEvent(16, 0));
    EXPECT_EQ(0u, m_Queue.Count());
    m_Queue.PushEvent(MakeEvent(kInputEventMouseDown, 0));
    m_Queue.PushEvent(MakeEvent(kInputEventUsed, 0));
    EXPECT_EQ(2u, m_Queue.Count());
}

TEST_F(InputEventQueueTest, PoppingAnEmptyQueueLeavesTheOutputAlone)
{
    InputEvent out = MakeEvent(kInputEventMouseDrag, 3, "Copy");
    EXPECT_FALSE(m_Queue.PopEvent(out));
    EXPECT_EQ(kInputEventMouseDrag, out.type);
    EXPECT_EQ(3, out.displayIndex);
    EXPECT_STREQ("Copy", out.GetCommandName());
}

TEST_F(InputEventQueueTest, TheLastEventOfADisplayIsTheNewest)
{
    EXPECT_EQ(nullptr, m_Queue.FindLastForDisplay(0));
    m_Queue.PushEvent(MakeEvent(kInputEventMouseDown, 0, "first"));
    m_Queue.PushEvent(MakeEvent(kInputEventMouseUp, 0, "second"));
    m_Queue.PushEvent(MakeEvent(kInputEventMouseMove, 1, "other display"));
    InputEvent* last = m_Queue.FindLastForDisplay(0);
    ASSERT_NE(nullptr, last);
    EXPECT_STREQ("second", last->GetCommandName());
    EXPECT_EQ(nullptr, m_Queue.FindLastForDisplay(2));

    // Erasing from the highest index down keeps the lower ones valid.
    m_Queue.EraseAt(2);
    m_Queue.EraseAt(1);
    ASSERT_EQ(1u, m_Queue.Count());
    EXPECT_STREQ("first", m_Queue.At(0).GetCommandName());
}

// Erasing a set of events at once leaves exactly what erasing them one by one from the highest
// index down leaves: the others in order, indices past the end ignored.
TEST_F(InputEventQueueTest, ErasingASetOfIndicesKeepsTheOthersInOrder)
{
    struct Case
    {
        std::vector<size_t> erased;
        const char* kept;
    };
    const Case cases[] = {
        {{}, "012345"}, {{0}, "12345"}, {{5}, "01234"}, {{0, 2, 3}, "145"}, {{1, 4, 5}, "023"},
        {{0, 1, 2, 3, 4, 5}, ""}, {{2, 6, 9}, "01345"}, {{7, 8}, "012345"}, {{0, 5, 6}, "1234"},
    };
    for (const Case& c : cases)
    {
        for (int i = 0; i < 6; ++i)
            m_Queue.PushEvent(MakeEvent(kInputEventMouseDown, i, std::to_string(i).c_str()));
        m_Queue.EraseAscending(c.erased.data(), c.erased.size());
        std::string kept;
        for (size_t i = 0; i < m_Queue.Count(); ++i)
        {
            kept += m_Queue.At(i).GetCommandName();
            EXPECT_EQ(m_Queue.At(i).GetCommandName(), std::to_string(m_Queue.At(i).displayIndex));
        }
        EXPECT_EQ(c.kept, kept);
        m_Queue.Clear();
    }
}

TEST_F(InputEventQueueTest, TwoHundredEventsComeBackInOrderWithTheirCommandNames)
{
    for (int i = 0; i < 200; ++i)
    {
        const std::string name = "command " + std::to_string(i);
        m_Queue.PushEvent(MakeEvent(kInputEventMouseDown, i % 8, name.c_str()));
    }
    // The queue holds copies: the pushed events are gone already.
    for (int i = 0; i < 200; ++i)
    {
        InputEvent out;
        ASSERT_TRUE(m_Queue.PopEvent(out));
        EXPECT_EQ("command " + std::to_string(i), out.GetCommandName());
        EXPECT_EQ(i % 8, out.displayIndex);
    }
    EXPECT_EQ(0u, m_Queue.Count());
    m_Queue.PushEvent(MakeEvent(kInputEventMouseDown, 0, "x"));
    m_Queue.Clear();
    EXPECT_EQ(0u, m_Queue.Count());
}

// The loop clears the queue every frame, mostly with nothing pushed since the last clear: an
// event pushed after any number of such clears is still there until the next one, and events
// erased or popped down to none before a clear leave nothing behind.
TEST_F(InputEventQueueTest, EveryClearEmptiesWhatWasPushedSinceTheLastOne)
{
    m_Queue.Clear();
    m_Queue.Clear();
    EXPECT_EQ(0u, m_Queue.Count());
    m_Queue.PushEvent(MakeEvent(kInputEventKeyDown, 0, "late"));
    ASSERT_EQ(1u, m_Queue.Count());
    EXPECT_STREQ("late", m_Queue.At(0).GetCommandName());
    m_Queue.Clear();
    EXPECT_EQ(0u, m_Queue.Count());
    m_Queue.Clear();
    EXPECT_EQ(0u, m_Queue.Count());
    for (int i = 0; i < 3; ++i)
        m_Queue.PushEvent(MakeEvent(kInputEventMouseDown, i));
    InputEvent out;
    ASSERT_TRUE(m_Queue.PopEvent(out));
    m_Queue.EraseAt(0);
    m_Queue.Clear();
    EXPECT_EQ(0u, m_Queue.Count());
    EXPECT_FALSE(m_Queue.PopEvent(out));
}
