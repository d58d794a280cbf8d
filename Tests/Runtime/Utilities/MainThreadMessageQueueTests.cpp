#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/MainThreadMessageQueue.h"

namespace
{
std::string s_Order;
std::atomic<int> s_Executed{ 0 };
std::atomic<int> s_Destroyed{ 0 };

class RecordingMessage : public MainThreadMessage
{
public:
    explicit RecordingMessage(char tag) : m_Tag(tag) {}
    ~RecordingMessage() override { ++s_Destroyed; }
    void Execute() override
    {
        s_Order += m_Tag;
        ++s_Executed;
    }

private:
    char m_Tag;
};
}

TEST(MainThreadMessageQueue, ExecutesInOrderAndFreesEveryMessage)
{
    s_Order.clear();
    s_Destroyed = 0;
    // More messages than the queue keeps nodes for.
    const std::string tags = "abcdefghijkl";
    for (char tag : tags)
        QueueMainThreadMessage(VORNA_NEW(RecordingMessage, kMemMessageLoop)(tag));
    ExecuteMainThreadMessages();
    EXPECT_EQ(s_Order, tags);
    EXPECT_EQ(s_Destroyed, static_cast<int>(tags.size()));

    ExecuteMainThreadMessages();
    EXPECT_EQ(s_Order, tags) << "nothing runs twice";
}

TEST(MainThreadMessageQueue, MessagesFromManyThreadsAllArrive)
{
    s_Executed = 0;
    const int kThreads = 4, kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kPerThread; ++i)
                QueueMainThreadMessage(VORNA_NEW(RecordingMessage, kMemMessageLoop)('x'));
        });
    while (s_Executed < kThreads * kPerThread / 2)
        ExecuteMainThreadMessages();
    for (std::thread& thread : threads)
        thread.join();
    ExecuteMainThreadMessages();
    EXPECT_EQ(s_Executed, kThreads * kPerThread);
}
