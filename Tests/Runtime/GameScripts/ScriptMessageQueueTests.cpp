/*
 * Queues messages by object path and method name, drains the queue on the test's own thread, and
 * compares what the Receiver scripts noted in the shared journal with what reached the console.
 * The journal outlives a single test, so each script test clears it after building its objects and
 * before queueing. The last test needs no scripts and checks only how a message value is copied.
 */
#include <string>
#include <thread>

#include "Runtime/GameScripts/ScriptMessageQueue.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestClasses.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"

namespace
{
using Journal = std::vector<std::string>;

class ScriptMessageQueueTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Nothing another test left behind reaches this one.
        DeliverQueuedScriptMessages();
        // Follows the drain, because a leftover message that still finds a receiver would note a
        // line.
        ScriptJournal().clear();
    }
};
}

TEST_F(ScriptMessageQueueTest, MessagesFromTwoThreadsArriveInQueueOrder)
{
    MakeScript("Receiver", "target");
    ScriptJournal().clear();
    auto produce = [](const char* prefix) {
        for (int i = 0; i < 50; ++i)
            QueueScriptMessage("target", "OnText", (std::string(prefix) + std::to_string(i)).c_str());
    };
    std::thread a(produce, "a");
    std::thread b(produce, "b");
    // Both producers finish before the drain, so all 100 messages are waiting when delivery
    // begins.
    a.join();
    b.join();
    DeliverQueuedScriptMessages();
    ASSERT_EQ(100u, ScriptJournal().size());
    // Each thread's messages keep their order among themselves.
    int nextA = 0, nextB = 0;
    for (const std::string& line : ScriptJournal())
    {
        // Receiver notes "OnText a7" for the text "a7"; without the prefix, the first letter tells
        // the producing thread. How the two threads interleave is not fixed, so each has its own
        // counter.
        const std::string text = line.substr(std::string("OnText ").size());
        if (text[0] == 'a')
            EXPECT_EQ("a" + std::to_string(nextA++), text);
        else
            EXPECT_EQ("b" + std::to_string(nextB++), text);
    }
    EXPECT_EQ(50, nextA);
    EXPECT_EQ(50, nextB);
}

TEST_F(ScriptMessageQueueTest, PathsReachChildrenAndMissingTargetsAreReported)
{
    GameBehaviour& parent = MakeScript("Receiver", "A");
    GameBehaviour& child = MakeScript("Receiver", "B");
    child.GetGameObject().GetTransform()->SetParent(parent.GetGameObject().GetTransform(), false);
    GameObject& sleeping = MakeObject("Sleeping", false);
    // With a Receiver in place, this message fails at finding the object, not at finding the
    // method.
    AddScript(sleeping, "Receiver");
    MakeObject("Plain");
    // Receiver also notes OnTransformParentChanged, so the clearing has to come after SetParent.
    ScriptJournal().clear();

    ScriptLogRecorder log;
    QueueScriptMessage("A/B", "OnText", "to the child");
    QueueScriptMessage("Sleeping", "OnText", "lost");
    QueueScriptMessage("Plain", "OnText", "nobody");
    QueueScriptMessage("A", "NoSuchMethod", "nobody");
    DeliverQueuedScriptMessages();
    EXPECT_EQ(ScriptJournal(), Journal{"OnText to the child"});
    // Compared as a whole: failures are reported in queue order, and the delivered message adds no
    // line.
    EXPECT_EQ(log.ConsoleLines(), (std::vector<std::string>{
                                      "SendMessage: object Sleeping not found!\n",
                                      "SendMessage: object Plain does not have receiver for function OnText!\n",
                                      "SendMessage: object A does not have receiver for function NoSuchMethod!\n",
                                  }));
}

TEST_F(ScriptMessageQueueTest, EmptyAndNullTextsArriveAsEmptyStrings)
{
    MakeScript("Receiver", "target");
    ScriptJournal().clear();
    QueueScriptMessage("target", "OnText", "");
    QueueScriptMessage("target", "OnText", nullptr);
    DeliverQueuedScriptMessages();
    EXPECT_EQ(ScriptJournal(), (Journal{"OnText ", "OnText "}));
}

TEST_F(ScriptMessageQueueTest, AMessageQueuedByADeliveredCallArrivesInTheSameDrain)
{
    MakeScript("Receiver", "relay");
    // The name has to match the target written into Receiver::Relay.
    MakeScript("Receiver", "relay-target");
    ScriptJournal().clear();
    QueueScriptMessage("relay", "Relay", "x");
    DeliverQueuedScriptMessages();
    EXPECT_EQ(ScriptJournal(), (Journal{"Relay x", "OnText relayed x"}));
    // The drain emptied the queue: another one does nothing.
    ScriptJournal().clear();
    ScriptLogRecorder log;
    DeliverQueuedScriptMessages();
    EXPECT_TRUE(ScriptJournal().empty());
    EXPECT_TRUE(log.ConsoleLines().empty());
}

TEST(ScriptMessageValue, CopiesAreDeep)
{
    ScriptMessageValue value;
    value.type = ScriptMessageValue::kArray;
    value.SetArray(2);
    value.array[0].type = ScriptMessageValue::kString;
    value.array[0].SetString("inner");
    value.array[1].type = ScriptMessageValue::kInteger;
    value.array[1].integer = 7;
    ScriptMessageValue copy = value;
    // Changed only after the copy was made; a copy sharing the nested string would now read
    // "changed".
    value.array[0].SetString("changed");
    ASSERT_EQ(2, copy.arrayCount);
    EXPECT_STREQ("inner", copy.array[0].string);
    EXPECT_EQ(5, copy.array[0].stringLength);
    EXPECT_EQ(7, copy.array[1].integer);
    EXPECT_NE(value.array, copy.array);
}
