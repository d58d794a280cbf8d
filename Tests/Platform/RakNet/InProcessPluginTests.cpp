/*
 * Checks that a plug-in refuses requests until a peer attaches it, records them while attached,
 * and loses its peer on detaching.
 */
#include <gtest/gtest.h>

#include "Platform/RakNet/InProcessPlugins.h"
#include "Platform/RakNet/UdpPeer.h"

using namespace RakNet;

TEST(InProcessPlugins, AnswerWhileAttached)
{
    UdpPeer peer;
    InProcessNatPunchthroughClient nat;
    SystemAddress facilitator;
    facilitator.SetFromHost("127.0.0.1", 50005);
    EXPECT_FALSE(nat.OpenNAT(RakNetGUID{5, 0}, facilitator));
    peer.AttachPlugin(&nat);
    EXPECT_EQ(nat.GetPeer(), &peer);
    EXPECT_TRUE(nat.OpenNAT(RakNetGUID{5, 0}, facilitator));
    // One entry, so the call refused before attaching left no record.
    ASSERT_EQ(nat.requests.size(), 1u);
    EXPECT_EQ(nat.requests[0].facilitator, facilitator);
    peer.DetachPlugin(&nat);
    EXPECT_EQ(nat.GetPeer(), nullptr);
}
