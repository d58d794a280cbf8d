// Script RPCs between managers over UDP on 127.0.0.1: a client's call with arguments runs the
// server's script, and a buffered call reaches a player who joins afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Runtime/Network/Scripts/NetworkTestScripts.h"

namespace
{
const NetworkViewID kRacerViewID = NetworkViewID::Scene(9);

class LoopbackRPCTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server->Activate().InitializeServer(4, 0, "127.0.0.1"));
        m_Port = uint16_t(server->manager.GetLocalPort());
        TakeScriptNotes();
    }
    void TearDown() override
    {
        for (size_t i = m_Objects.size(); i-- > 0;)
            if (Object::IDToPointer(m_IDs[i]) == m_Objects[i])
                DestroyObjectHighLevel(m_Objects[i]);
        players.clear();
        server.reset();
        TakeScriptNotes();
    }
    // Runs every manager's frame until done (false after about three seconds).
    bool PumpUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 3000; ++frame)
        {
            server->Update();
            for (const std::unique_ptr<UdpManager>& player : players)
                player->Update();
            if (done())
                return true;
            RakNet::RakSleep(1);
        }
        return false;
    }
    // A player's manager holding its copy of the racer, not yet connected.
    UdpManager& NewPlayer()
    {
        players.push_back(std::make_unique<UdpManager>());
        MakeRacer(*players.back());
        return *players.back();
    }
    bool Connect(UdpManager& player)
    {
        return player.Activate().Connect("127.0.0.1", m_Port, "", "127.0.0.1") == 0;
    }
    // Runs frames until a script notes something; what the scripts noted.
    std::vector<std::string> PumpUntilNoted()
    {
        std::vector<std::string> notes;
        PumpUntil([&] {
            for (const std::string& note : TakeScriptNotes())
                notes.push_back(note);
            return !notes.empty();
        });
        return notes;
    }
    // A game object, made in the manager's context, whose view of kRacerViewID has the Racer script.
    void MakeRacer(UdpManager& owner)
    {
        owner.Activate();
        GameObject& gameObject = *CreateGameObject("Rider");
        m_Objects.push_back(&gameObject);
        m_IDs.push_back(gameObject.GetInstanceID());
        auto* view = static_cast<NetworkView*>(AddComponentByClassID(gameObject, NetworkView::kClassID));
        view->SetViewID(kRacerViewID);
        ScriptingClassPtr klass = ScriptingManager::FindClassInContext("NetworkScriptTests.dll", "NetworkScriptTests", "Racer");
        ASSERT_NE(klass, nullptr);
        std::string error;
        ASSERT_NE(AddComponentByClassID(gameObject, GameBehaviour::kClassID, klass, &error), nullptr) << error;
    }
    // What a client script's call of Score(a, b) on the view puts on the wire to the server.
    static bool CallScore(UdpManager& client, uint8_t mode, int32_t a, int32_t b)
    {
        RakNet::BitStream arguments;
        kRacerViewID.Write(arguments);
        arguments.WriteBits(&mode, 3, true);
        BitstreamPacker packer(arguments, false);
        packer.Serialize(a);
        packer.Serialize(b);
        const uint64_t timestamp = 2500;
        return client.manager.GetPeer()->RPC("Score", &arguments, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0,
                                             client.manager.GetServerAddress(), false, &timestamp);
    }

    std::unique_ptr<UdpManager> server = std::make_unique<UdpManager>();
    std::vector<std::unique_ptr<UdpManager>> players;
    uint16_t m_Port = 0;
    std::vector<GameObject*> m_Objects;
    std::vector<int32_t> m_IDs;
};
}

TEST_F(LoopbackRPCTest, AClientsCallRunsTheServersScriptAndABufferedOneReachesALateJoiner)
{
    LogRecorderForTests log;
    MakeRacer(*server);
    UdpManager& caller = NewPlayer();
    ASSERT_TRUE(Connect(caller));
    ASSERT_TRUE(PumpUntil([&] { return caller.manager.IsClient() && server->manager.GetPlayerCount() == 1; }));
    // Mode 5: everybody but the sender, buffered.
    ASSERT_TRUE(CallScore(caller, 5, 3, 4));
    EXPECT_EQ(PumpUntilNoted(), std::vector<std::string>{"Racer.Score 3 4"});
    ASSERT_EQ(server->manager.GetRPCBuffer().size(), 1u);

    UdpManager& late = NewPlayer();
    ASSERT_TRUE(Connect(late));
    EXPECT_EQ(PumpUntilNoted(), std::vector<std::string>{"Racer.Score 3 4"});
    EXPECT_TRUE(late.manager.IsClient());
    // The sender holds the view too: a call relayed back to it would have arrived by now.
    EXPECT_TRUE(PumpUntil([] { return true; }));
    EXPECT_TRUE(TakeScriptNotes().empty());
    for (const LoggedMessageForTests& entry : log.entries)
        ADD_FAILURE() << entry.message;
}
