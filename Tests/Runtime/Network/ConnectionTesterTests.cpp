// The connection tester against a fake tester peer the test starts on 127.0.0.1: the test request
// with this peer's port, the answers and NAT types as statuses, and the time-out on an injected clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

namespace
{
double s_TesterClock = 0.0;

double TesterClock()
{
    return s_TesterClock;
}

class ConnectionTesterTest : public testing::Test
{
protected:
    // The tester's port is read back from the started peer instead of being fixed, so Startup has
    // to succeed before the manager can be told where the tester listens.
    void SetUp() override
    {
        manager.InitializeServer(4, 0);
        ASSERT_TRUE(m_Tester->Startup(4, 0, 0, 0, "127.0.0.1"));
        m_Tester->SetMaximumIncomingConnections(4);
        manager.SetConnectionTesterAddress(Address("127.0.0.1", m_Tester->GetInternalID().port));
    }
    void TearDown() override { RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Tester); }
    // Frames of the manager until the fake tester receives a packet with that id; its bytes.
    std::vector<uint8_t> PumpUntilTesterHears(uint8_t id)
    {
        // Each frame sleeps a millisecond, so a request that never comes ends the wait after some
        // three seconds with an empty vector, which the callers' checks then reject.
        for (int frame = 0; frame < 3000; ++frame)
        {
            manager.NetworkUpdate();
            // The inner loop empties the tester's queue in each frame. Packets with another id,
            // such as the connection notice before a test request, are dropped on the way.
            for (RakNet::Packet* packet = m_Tester->Receive(); packet != nullptr; packet = m_Tester->Receive())
            {
                // The bytes and the sender are taken out before DeallocatePacket, because the
                // packet must not be read after it has been given back.
                std::vector<uint8_t> bytes(packet->data, packet->data + packet->length);
                // This is the sender of the last packet taken, whatever its id. Answer sends to
                // it, so a test has to call PumpUntilTesterHears before Answer.
                m_From = packet->systemAddress;
                m_Tester->DeallocatePacket(packet);
                if (!bytes.empty() && bytes[0] == id)
                    return bytes;
            }
            RakNet::RakSleep(1);
        }
        return {};
    }
    // The tester answers; frames until the status settles.
    int32_t Answer(std::vector<uint8_t> bytes)
    {
        RakNet::BitStream answer;
        answer.WriteBytes(bytes.data(), bytes.size());
        m_Tester->Send(&answer, RakNet::HIGH_PRIORITY, RakNet::RELIABLE, 0, m_From, false);
        // Mode 0 means that no test is running any more. If it isn't reached within 3000 frames,
        // the status is returned as it stands and the caller's comparison shows the failure.
        for (int frame = 0; frame < 3000 && manager.GetConnectionTester()->GetMode() != 0; ++frame)
        {
            manager.NetworkUpdate();
            RakNet::RakSleep(1);
        }
        return manager.GetConnectionTesterStatus();
    }

    RecordedManager recorded;
    // This reference points into recorded, which therefore has to be declared before it.
    NetworkManager& manager = recorded.manager;
    RakNet::RakPeerInterface* m_Tester = RakNet::RakNetworkFactory::GetRakPeerInterface();
    RakNet::SystemAddress m_From;
};
}

TEST_F(ConnectionTesterTest, TheTesterIsAskedAboutThisPeersPortAndItsAnswerIsTheStatus)
{
    ASSERT_TRUE(manager.StartConnectionTest(2));
    EXPECT_EQ(manager.GetConnectionTesterStatus(), ConnectionTester::kUndetermined);
    // The id is followed by four bytes that hold the port in the last two, high byte first. Port
    // 25000 is 0x61A8 and would arrive as 0, 0, 0x61, 0xA8.
    const uint16_t port = uint16_t(manager.GetLocalPort());
    EXPECT_EQ(PumpUntilTesterHears(ConnectionTester::kTestRequest),
              (std::vector<uint8_t>{ConnectionTester::kTestRequest, 0, 0, uint8_t(port >> 8), uint8_t(port & 0xFF)}));
    EXPECT_EQ(Answer({ConnectionTester::kPortBlocked}), ConnectionTester::kPublicIPPortBlocked);
}

TEST_F(ConnectionTesterTest, NATTypesBecomeStatuses)
{
    struct Case
    {
        uint8_t type;
        int32_t status;
    };
    // Types 0 to 4 each have a status of their own. Type 7 lies outside them and has to end as an
    // error.
    const Case cases[] = {
        {0, ConnectionTester::kPublicIPIsConnectable},
        {1, ConnectionTester::kNATPunchthroughFullCone},
        {2, ConnectionTester::kNATPunchthroughAddressRestrictedCone},
        {3, ConnectionTester::kLimitedNATPunchthroughPortRestricted},
        {4, ConnectionTester::kLimitedNATPunchthroughSymmetric},
        {7, ConnectionTester::kError},
    };
    // All the cases share one manager and one tester, so every round needs the test before it to
    // have ended, and waits for a new incoming connection of its own.
    for (const Case& c : cases)
    {
        ASSERT_TRUE(manager.StartConnectionTest(1));
        // The NAT test asks its detection plug-in; the tester only sees the connection.
        ASSERT_TRUE(PumpUntilTesterHears(RakNet::ID_NEW_INCOMING_CONNECTION).size() > 0);
        // The recorder starts only once the connection is made, so the count below covers the
        // handling of the answer alone: one entry for type 7 and none for the others.
        LogRecorderForTests log;
        EXPECT_EQ(Answer({RakNet::ID_NAT_TYPE_DETECTION_RESULT, c.type}), c.status) << int(c.type);
        EXPECT_EQ(log.entries.size(), c.type == 7 ? 1u : 0u) << int(c.type);
    }
}

TEST_F(ConnectionTesterTest, ATestWithoutAnAnswerTimesOutAfterAMinute)
{
    s_TesterClock = 100.0;
    ASSERT_TRUE(manager.StartConnectionTest(2, &TesterClock));
    ConnectionTester& tester = *manager.GetConnectionTester();
    // The test started at 100, so this is exactly 60 seconds, which is still within the limit. At
    // 161 the limit has been passed and the next Update reports the time-out.
    s_TesterClock = 160.0;
    EXPECT_EQ(tester.Update(), ConnectionTester::kUndetermined);
    s_TesterClock = 161.0;
    LogRecorderForTests log;
    EXPECT_EQ(tester.Update(), ConnectionTester::kError);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Timeout during connection test"});
    // The stored status is left as it was.
    EXPECT_EQ(tester.Update(), ConnectionTester::kUndetermined);
}
