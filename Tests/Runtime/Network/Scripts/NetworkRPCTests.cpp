// Script RPCs arriving at a server whose peer is a recording one: the names the method cache
// registers, which scripts run, the arguments read by their declared types, the relay to one
// player, and the errors of calls that cannot be made.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/RakNet/RPCPacket.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/GameObjectsForTests.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Runtime/Network/Scripts/NetworkTestScripts.h"

namespace
{
const RakNet::SystemAddress kPlayer = Address("127.0.0.2", 2000);
const RakNet::SystemAddress kOtherPlayer = Address("127.0.0.3", 3000);
const NetworkViewID kViewID = NetworkViewID::Allocated(51);

// The arguments of a view RPC: the view ID, the three mode bits, then what write adds.
RakNet::BitStream ViewArguments(const NetworkViewID& viewID, uint8_t mode, const std::function<void(RakNet::BitStream&)>& write)
{
    RakNet::BitStream arguments;
    viewID.Write(arguments);
    arguments.WriteBits(&mode, 3, true);
    if (write)
        write(arguments);
    return arguments;
}

class ScriptRPCTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(recorded.ServeTwoPlayers(kPlayer, kOtherPlayer), 2u);
        TakeHeardMessages();
        TakeScriptNotes();
    }
    void TearDown() override
    {
        m_Objects.DestroyLiving();
        TakeScriptNotes();
    }
    GameBehaviour& AddScript(GameObject& gameObject, const char* className)
    {
        ScriptingClassPtr klass = ScriptingManager::FindClassInContext("NetworkScriptTests.dll", "NetworkScriptTests", className);
        EXPECT_NE(klass, nullptr) << className;
        std::string error;
        auto* script = static_cast<GameBehaviour*>(AddComponentByClassID(gameObject, GameBehaviour::kClassID, klass, &error));
        EXPECT_NE(script, nullptr) << error;
        return *script;
    }
    // A game object with a network view of kViewID and the scripts in this order.
    NetworkView& MakeViewObject(std::initializer_list<const char*> scripts)
    {
        GameObject& gameObject = m_Objects.Track(*CreateGameObject("Rider"));
        auto* view = static_cast<NetworkView*>(AddComponentByClassID(gameObject, NetworkView::kClassID));
        view->SetViewID(kViewID);
        for (const char* script : scripts)
            AddScript(gameObject, script);
        return *view;
    }
    void Receive(const char* name, const RakNet::BitStream& arguments, const RakNet::SystemAddress& sender = kPlayer,
                 uint64_t timestamp = 2500)
    {
        RakNet::BitStream packet;
        RakNet::WriteRPCPacket(packet, name, &arguments, &timestamp);
        recorded.peer.Queue(StreamBytes(packet), sender);
        manager.NetworkUpdate();
    }
    static std::vector<std::string> Errors(const LogRecorderForTests& log)
    {
        std::vector<std::string> errors;
        for (const LoggedMessageForTests& entry : log.entries)
            if (entry.type == kLogTypeError || entry.type == kLogTypeException)
                errors.push_back(entry.message);
        return errors;
    }

    RecordedManager recorded;
    NetworkManager& manager = recorded.manager;
    GameObjectsForTests m_Objects;
};

void WriteTwoInts(RakNet::BitStream& stream, int32_t a, int32_t b)
{
    BitstreamPacker packer(stream, false);
    packer.Serialize(a);
    packer.Serialize(b);
}
}

TEST_F(ScriptRPCTest, OnlyMethodsMarkedAsRPCsAreRegistered)
{
    MakeViewObject({"Racer"});
    LogRecorderForTests log;
    Receive("OnNetworkInstantiate", ViewArguments(kViewID, 0, nullptr));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"RPC OnNetworkInstantiate is not registered"});
    EXPECT_TRUE(TakeScriptNotes().empty());
}

TEST_F(ScriptRPCTest, TheFirstScriptWithTheMethodRunsAndALaterOneOnlyAfterItFailed)
{
    MakeViewObject({"Racer", "Spectator"});
    struct Case
    {
        const char* name;
        std::vector<std::string> notes;
        size_t errors;
    };
    const Case cases[] = {
        {"Score", {"Racer.Score 3 4"}, 0},
        // The exception is logged against the first script, then the second runs.
        {"Crash", {"Racer.Crash 3", "Spectator.Crash 3"}, 1},
    };
    for (const Case& c : cases)
    {
        LogRecorderForTests log;
        Receive(c.name, ViewArguments(kViewID, 0, [](RakNet::BitStream& s) { WriteTwoInts(s, 3, 4); }));
        EXPECT_EQ(TakeScriptNotes(), c.notes) << c.name;
        EXPECT_EQ(Errors(log).size(), c.errors) << c.name;
    }
}

TEST_F(ScriptRPCTest, AMethodWithoutTheAttributeStopsTheSearchWithAnError)
{
    // Spectator marks Unmarked as an RPC, so the name is registered; Racer, first, does not.
    MakeViewObject({"Racer", "Spectator"});
    LogRecorderForTests log;
    Receive("Unmarked", ViewArguments(kViewID, 0, nullptr));
    EXPECT_TRUE(TakeScriptNotes().empty());
    EXPECT_EQ(Errors(log), std::vector<std::string>{
                               "RPC call failed because the function 'Unmarked' in 'Racer' does not have the RPC attribute. You need to add "
                               "the RPC attribute in front of the function declaration"});
}

TEST_F(ScriptRPCTest, ArgumentsAreReadByTheirDeclaredTypes)
{
    MakeViewObject({"Racer"});
    struct Case
    {
        const char* name;
        std::function<void(RakNet::BitStream&)> write;
        std::string note;
    };
    const std::string longText(5000, 'x');
    const Case cases[] = {
        // The message info is not read from the stream: only the two ints are.
        {"Stamp", [](RakNet::BitStream& s) { WriteTwoInts(s, 7, 9); }, "Racer.Stamp 7 2.5 1 0:51:0 9"},
        // The sender's encoder cuts a text to the 4096-byte buffer less its terminator.
        {"Shout",
         [&](RakNet::BitStream& s) {
             std::string text = longText;
             BitstreamPacker(s, false).Serialize(text);
         },
         "Racer.Shout 4095"},
        {"Laps",
         [](RakNet::BitStream& s) {
             s.Write(int32_t(3));
             for (int32_t lap : {11, 12, 13})
                 s.WriteBytes(&lap, sizeof(lap));
         },
         "Racer.Laps 11 12 13"},
        {"Move",
         [](RakNet::BitStream& s) {
             BitstreamPacker packer(s, false);
             Vector3f position(1, 2, 3);
             bool boost = true;
             float speed = 0.5f;
             packer.Serialize(position);
             packer.Serialize(boost);
             packer.Serialize(speed);
         },
         "Racer.Move 1 2 3 1 0.5"},
        // The returned enumerator runs as a coroutine.
        {"Wheelie", nullptr, "Racer.Wheelie started"},
    };
    for (const Case& c : cases)
    {
        LogRecorderForTests log;
        Receive(c.name, ViewArguments(kViewID, 0, c.write));
        EXPECT_EQ(TakeScriptNotes(), std::vector<std::string>{c.note}) << c.name;
        EXPECT_TRUE(Errors(log).empty()) << c.name << ": " << (Errors(log).empty() ? "" : Errors(log)[0]);
    }
}

TEST_F(ScriptRPCTest, ArgumentsThatDoNotFitTheDeclarationFailBeforeAnythingIsMade)
{
    MakeViewObject({"Racer"});
    struct Case
    {
        const char* name;
        std::function<void(RakNet::BitStream&)> write;
    };
    const Case cases[] = {
        {"Score", [](RakNet::BitStream& s) { s.Write(int32_t(1)); }},
        // Counts the bits left cannot hold, and a negative one.
        {"Laps", [](RakNet::BitStream& s) { s.Write(int32_t(0x7FFFFFFF)); }},
        {"Laps", [](RakNet::BitStream& s) { s.Write(int32_t(-1)); }},
        // A text length beyond the bits left.
        {"Shout", [](RakNet::BitStream& s) { s.Write(uint16_t(4000)); }},
    };
    for (const Case& c : cases)
    {
        LogRecorderForTests log;
        Receive(c.name, ViewArguments(kViewID, 0, c.write));
        EXPECT_TRUE(TakeScriptNotes().empty()) << c.name;
        EXPECT_EQ(Errors(log), std::vector<std::string>{"Failed to invoke arriving RPC method because the parameters didn't match the "
                                                        "function declaration. '" +
                                                        std::string(c.name) + "' of 'Racer'."})
            << c.name;
    }
}

TEST_F(ScriptRPCTest, CallsThatReachNoScriptAreLogged)
{
    // The RPC names are known once a script class declaring them is cached, as in a game that
    // loaded its scripts: a Racer on an object of its own, whatever case ran before.
    AddScript(m_Objects.Track(*CreateGameObject("Registrar")), "Racer");
    MakeViewObject({"Spectator"});
    struct Case
    {
        NetworkViewID viewID;
        const char* name;
        std::string error;
    };
    const Case cases[] = {
        {NetworkViewID::Allocated(52), "Score", "Could't invoke RPC function 'Score' because the networkView 'AllocatedID: 52' doesn't exist"},
        {kViewID, "Stamp", "RPC call failed because the function 'Stamp' does not exist in any script attached to'Rider'"},
    };
    for (const Case& c : cases)
    {
        LogRecorderForTests log;
        Receive(c.name, ViewArguments(c.viewID, 0, [](RakNet::BitStream& s) { WriteTwoInts(s, 1, 2); }));
        EXPECT_TRUE(TakeScriptNotes().empty()) << c.name;
        ASSERT_FALSE(Errors(log).empty()) << c.name;
        EXPECT_EQ(Errors(log).back(), c.error) << c.name;
    }
}

TEST_F(ScriptRPCTest, ACallOfADisabledGroupIsIgnored)
{
    NetworkView& view = MakeViewObject({"Racer"});
    view.SetGroup(3);
    manager.GetPlayerRecord(kPlayer)->receiveGroups &= ~(1u << 3);
    Receive("Score", ViewArguments(kViewID, 0, [](RakNet::BitStream& s) { WriteTwoInts(s, 1, 2); }));
    EXPECT_TRUE(TakeScriptNotes().empty());
    EXPECT_TRUE(recorded.peer.rpcs.empty());
}

TEST_F(ScriptRPCTest, TheServerForwardsAndBuffersByModeAndInvokesLocally)
{
    MakeViewObject({"Racer"});
    // Mode 5: everybody but the sender, buffered.
    Receive("Score", ViewArguments(kViewID, 5, [](RakNet::BitStream& s) { WriteTwoInts(s, 5, 6); }));
    EXPECT_EQ(TakeScriptNotes(), std::vector<std::string>{"Racer.Score 5 6"});
    ASSERT_EQ(recorded.peer.rpcs.size(), 1u);
    EXPECT_EQ(recorded.peer.rpcs[0].name, "Score");
    EXPECT_EQ(recorded.peer.rpcs[0].target, kOtherPlayer);
    ASSERT_EQ(manager.GetRPCBuffer().size(), 1u);
    EXPECT_EQ(manager.GetRPCBuffer()[0]->viewID, kViewID);
}

TEST_F(ScriptRPCTest, ACallForOnePlayerIsPassedOnWithTheRelayFlagCleared)
{
    MakeViewObject({"Racer"});
    Receive("Score", ViewArguments(kViewID, 3, [](RakNet::BitStream& s) {
                s.Write1();
                s.Write(int32_t(2));
                WriteTwoInts(s, 8, 9);
            }));
    // Nothing runs here; the other player gets the call.
    EXPECT_TRUE(TakeScriptNotes().empty());
    ASSERT_EQ(recorded.peer.rpcs.size(), 1u);
    EXPECT_EQ(recorded.peer.rpcs[0].target, kOtherPlayer);
    // Received there, the call runs: the flag is 0 and the arguments follow unchanged.
    Receive("Score", recorded.peer.rpcs[0].arguments, kOtherPlayer);
    EXPECT_EQ(TakeScriptNotes(), std::vector<std::string>{"Racer.Score 8 9"});
}

TEST_F(ScriptRPCTest, AnInstantiatedObjectsScriptsHearTheSenderAndTheTime)
{
    // A prefab with a view and a script that listens; the clone gets view ID 10.
    GameObject& prefab = m_Objects.Track(*CreateGameObject("Bike"));
    AddComponentByClassID(prefab, NetworkView::kClassID);
    AddScript(prefab, "Racer");
    const NetworkAssetGUID guid{{1, 2, 3, 4}};
    manager.GetAssetToPrefab()[guid] = PPtr<GameObject>(&prefab);
    const NetworkViewID viewID = NetworkViewID::Allocated(10);
    RakNet::BitStream arguments = InstantiateCallArguments(0, guid, Vector3f(), 1, {viewID});
    LogRecorderForTests log;
    Receive("__RPCNetworkInstantiate", arguments);
    EXPECT_EQ(TakeScriptNotes(), std::vector<std::string>{"Racer.OnNetworkInstantiate 2.5 1 10"});
    EXPECT_TRUE(Errors(log).empty());
    NetworkView* clone = manager.FindView(viewID);
    ASSERT_NE(clone, nullptr);
    m_Objects.Track(clone->GetGameObject());
}
