#include <gtest/gtest.h>

#include "Platform/RakNet/InProcessPlugins.h"
#include "Platform/RakNet/UdpPeer.h"

using namespace RakNet;

TEST(InProcessPlugins, AnswerWhileAttachedAndKeepTheirRows)
{
    UdpPeer peer;
    InProcessNatPunchthroughClient nat;
    SystemAddress facilitator;
    facilitator.SetFromHost("127.0.0.1", 50005);
    EXPECT_FALSE(nat.OpenNAT(RakNetGUID{5, 0}, facilitator));
    peer.AttachPlugin(&nat);
    EXPECT_EQ(nat.GetPeer(), &peer);
    EXPECT_TRUE(nat.OpenNAT(RakNetGUID{5, 0}, facilitator));
    ASSERT_EQ(nat.requests.size(), 1u);
    EXPECT_EQ(nat.requests[0].facilitator, facilitator);
    peer.DetachPlugin(&nat);
    EXPECT_EQ(nat.GetPeer(), nullptr);

    InProcessDatabaseClient database;
    database.UpdateRow("hosts", "", {{"name", "a"}}, facilitator);
    database.UpdateRow("hosts", "", {{"name", "b"}}, facilitator);
    database.UpdateRow("other", "", {{"name", "c"}}, facilitator);
    database.RemoveRow("hosts", "", 1, facilitator);
    database.QueryTable("hosts", "", facilitator);
    ASSERT_EQ(database.lastQuery.size(), 1u);
    EXPECT_EQ(database.lastQuery[0].id, 2u);
    EXPECT_EQ(database.lastQuery[0].cells[0].value, "b");
}
