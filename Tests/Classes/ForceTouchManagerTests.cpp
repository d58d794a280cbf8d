// The 3D-touch manager driven by events-file touch lines through the host and the main view's
// callbacks: indices from the lowest free number, thresholds crossed and re-armed, the snapshot
// records, the trait change the host's force-touch answer raises, and the touch table still fed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/Rodo3ROdedoManager.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/Shell/ShellEventScript.h"
#include "Platform/Shell/ShellHeadlessHost.h"
#include "Platform/Shell/ShellTouch.h"

namespace
{
// The list is a static that outlives each case, so SetUp has to empty it before a case counts or
// compares messages.
std::vector<std::string>& Messages()
{
    static std::vector<std::string> s_Messages;
    return s_Messages;
}

// Joins the three parts with single spaces, so a case can compare one whole string such as
// "Rodo3ROdedoManager ForceDidHitThreshold 0;2".
void RecordMessage(const char* object, const char* method, const char* message)
{
    Messages().push_back(std::string(object) + " " + method + " " + message);
}

// A record starts with a one-byte index, which leaves its floats at odd offsets such as 1, 5 and
// 13. Copying the bytes avoids the misaligned read that a cast to a float pointer would make.
float FloatAt(const uint8_t* record, size_t offset)
{
    float value = 0.0f;
    std::memcpy(&value, record + offset, sizeof(value));
    return value;
}

// A host playing touch lines into the shell's touch input, the manager made fresh.
class ForceTouchManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Messages().clear();
        Rodo3ROdedoManager::SetMessageSink(&RecordMessage);
        GetTouchTable().Initialize();
        // The shell's answer is shared by the whole program and the cases change it, so it is kept
        // here for TearDown to put back.
        m_WasAvailable = IsShellForceTouchAvailable();
        SetShellForceTouchObserver(&OnShellForceTouchChanged);
    }
    void TearDown() override
    {
        // Thresholds and tracked touches live in the shared manager, so it is destroyed to keep
        // them out of the next case.
        Rodo3ROdedoManager::DestroyForTests();
        Rodo3ROdedoManager::SetMessageSink(nullptr);
        SetShellForceTouchAvailable(m_WasAvailable);
        SetShellForceTouchObserver(nullptr);
        GetTouchTable().Reset();
    }
    // Each script line starts with the tick that delivers it. After a touch's position come,
    // optionally, the maximum force and then the force: "1 0.75" is a force of 0.75 with a maximum
    // of 1.
    std::unique_ptr<ShellHeadlessHost> Host(const char* lines)
    {
        ShellApplicationCallbacks callbacks {};
        callbacks.touches = &ForwardTouches;
        auto host = std::make_unique<ShellHeadlessHost>(callbacks, ParseShellEventScript(lines, "events"));
        host->SetTouchView(&GetMainTouchView());
        return host;
    }
    bool m_WasAvailable = false;
};

TEST_F(ForceTouchManagerTest, TouchesGetTheLowestFreeIndexAndTheTableStillSeesThem)
{
    Rodo3ROdedoManager& manager = Rodo3ROdedoManager::SharedManager();
    // Touches 0 and 1 take indices 0 and 1. Touch 0 ends at tick 2, so touch 2 takes index 0 at
    // tick 3, not 2: the index is not the script's touch number. Tick 4 ends one touch by
    // cancelling and the other normally, and both must leave the manager.
    auto host = Host("1 touch 0 began 10 10\n1 touch 1 began 20 20\n2 touch 0 ended 10 10\n3 touch 2 began 30 30\n"
                     "4 touch 1 cancelled 20 20\n4 touch 2 ended 30 30\n");
    host->DeliverEventsForTick(1);
    {
        uint8_t* data = nullptr;
        // The call returns the record count and hands over a buffer that the caller must free. The
        // count is asserted first because the reads below rely on two records being there.
        ASSERT_EQ(2, manager.GetTouchData(&data));
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(i, data[i * Rodo3ROdedoManager::kRecordSize]);
        std::free(data);
    }
    EXPECT_EQ(2u, GetTouchTable().GetUsedSlotCount());
    host->DeliverEventsForTick(2);
    EXPECT_EQ(1u, manager.GetTrackedCount());
    host->DeliverEventsForTick(3);
    // The first one's 0 is free again.
    uint8_t* data = nullptr;
    ASSERT_EQ(2, manager.GetTouchData(&data));
    // Records are not sorted by index: the older touch, with index 1, still comes first and the
    // newcomer with index 0 follows it.
    EXPECT_EQ(1, data[0]);
    EXPECT_EQ(0, data[Rodo3ROdedoManager::kRecordSize]);
    std::free(data);
    host->DeliverEventsForTick(4);
    EXPECT_EQ(0u, manager.GetTrackedCount());
    // No touches: nothing allocated, the out argument left alone.
    uint8_t* untouched = reinterpret_cast<uint8_t*>(&data);
    // The address of a local serves as a recognisable non-null marker. It is only compared, never
    // read through or freed.
    EXPECT_EQ(0, manager.GetTouchData(&untouched));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&data), untouched);
}

TEST_F(ForceTouchManagerTest, ThresholdsSendOneMessageEachOnTheWayUpAndReArmAtOrBelow)
{
    Rodo3ROdedoManager& manager = Rodo3ROdedoManager::SharedManager();
    // The higher threshold goes in first, so that finding 0.5 at the beginning shows the container
    // orders by value and not by insertion.
    manager.AddThreshold(2.0f);
    manager.AddThreshold(0.5f);
    EXPECT_EQ(2u, manager.GetThresholds().size());
    EXPECT_EQ(0.5f, manager.GetThresholds().begin()->first);
    auto host = Host("1 touch 0 began 10 10 1 0.2\n2 touch 0 moved 10 10 1 3.0\n3 touch 0 moved 10 10 1 3.5\n"
                     "4 touch 0 moved 10 10 1 0.4\n5 touch 0 moved 10 10 1 2.5\n6 touch 0 ended 10 10\n");
    host->DeliverEventsForTick(1);
    EXPECT_TRUE(Messages().empty());
    host->DeliverEventsForTick(2);
    // The jump from 0.2 to 3.0 crosses both thresholds in one move, and they are reported in
    // ascending order. Each message is the touch's index, a semicolon and the threshold, with 2.0
    // written as "2".
    EXPECT_EQ((std::vector<std::string> {"Rodo3ROdedoManager ForceDidHitThreshold 0;0.5", "Rodo3ROdedoManager ForceDidHitThreshold 0;2"}),
              Messages());
    // Still above both: nothing more.
    host->DeliverEventsForTick(3);
    EXPECT_EQ(2u, Messages().size());
    // At 0.4 both re-arm; rising to 2.5 reports both again.
    host->DeliverEventsForTick(4);
    // The mapped flag is true once a threshold has been reported and false while it is armed. A
    // force of 0.4 is below both, so both flags drop.
    EXPECT_FALSE(manager.GetThresholds().at(0.5f));
    EXPECT_FALSE(manager.GetThresholds().at(2.0f));
    host->DeliverEventsForTick(5);
    // The list is not cleared between ticks, so four is the first two messages plus the two
    // repeated ones.
    EXPECT_EQ(4u, Messages().size());
    host->DeliverEventsForTick(6);
    manager.RemoveThreshold(0.5f);
    EXPECT_EQ(1u, manager.GetThresholds().size());
    manager.ClearThresholds();
    EXPECT_TRUE(manager.GetThresholds().empty());
    // 0.1f has no exact binary value; the text must still be the short "0.1", without trailing
    // digits.
    EXPECT_EQ("0.1", Rodo3ROdedoManager::FormatThreshold(0.1f));
    EXPECT_EQ("1.25", Rodo3ROdedoManager::FormatThreshold(1.25f));
}

TEST_F(ForceTouchManagerTest, SnapshotsWithoutForceAnswerOneAndMinusOneAndTheHostsAnswerRaisesTheTraitChange)
{
    Rodo3ROdedoManager& manager = Rodo3ROdedoManager::SharedManager();
    SetShellForceTouchAvailable(false);
    // Cleared after the answer is set to off, because the observer is already installed and a
    // change from on would leave a message of its own in the list.
    Messages().clear();
    auto host = Host("1 touch 0 began 10 10\n2 force-touch on\n2 touch 1 began 20 20 1 0.75\n3 force-touch on\n4 force-touch off\n"
                     "5 touch 0 ended 10 10\n5 touch 1 ended 20 20\n");
    host->DeliverEventsForTick(1);
    uint8_t* data = nullptr;
    ASSERT_EQ(1, manager.GetTouchData(&data));
    // This touch line gives no force, so the record carries 1 as the force (offset 1) and -1 as
    // the maximum (offset 5).
    EXPECT_EQ(1.0f, FloatAt(data, 1));
    EXPECT_EQ(-1.0f, FloatAt(data, 5));
    EXPECT_EQ(0.0f, FloatAt(data, 13));
    std::free(data);
    EXPECT_FALSE(manager.Is3DTouchAvailable());
    host->DeliverEventsForTick(2);
    EXPECT_TRUE(manager.Is3DTouchAvailable());
    EXPECT_TRUE(GetTouchTable().IsForceTouchAvailable());
    ASSERT_EQ(2, manager.GetTouchData(&data));
    // The second touch carries its force and the maximum the line gave.
    EXPECT_EQ(0.75f, FloatAt(data + Rodo3ROdedoManager::kRecordSize, 1));
    EXPECT_EQ(1.0f, FloatAt(data + Rodo3ROdedoManager::kRecordSize, 5));
    std::free(data);
    // The same answer again changes nothing.
    host->DeliverEventsForTick(3);
    host->DeliverEventsForTick(4);
    // Three force-touch lines give only two messages: on at tick 2 and off at tick 4, with nothing
    // for the repeated on at tick 3.
    EXPECT_EQ((std::vector<std::string> {"Rodo3ROdedoManager TraitCollectionDidChange true", "Rodo3ROdedoManager TraitCollectionDidChange false"}),
              Messages());
    host->DeliverEventsForTick(5);
    // The force-touch answer is off by now, so the radius answer does not depend on it.
    EXPECT_TRUE(manager.IsTouchRadiusAvailable());
    // A bad answer is refused when the file is read.
    EXPECT_TRUE(ParseShellEventScript("1 force-touch maybe\n", "events").empty());
}
}
