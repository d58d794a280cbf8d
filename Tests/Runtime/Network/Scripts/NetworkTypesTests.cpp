// The scripts' network types over a server whose peer is a recording one: a script's own state
// through its BitStream (both directions, the default float tolerance, a stream used outside its
// call), an animation's states, a rigid body's pose and velocities, players and view identities and the message info's view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Network/LocalAddresses.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Networking/NetworkView.h"
#include "Tests/GameObjectsForTests.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/Runtime/Network/Scripts/NetworkTestScripts.h"

namespace
{
// Packs the state of one view and feeds the bytes straight to a second view of the same manager,
// so both ends of a transfer are checked without a connection.
class NetworkTypesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The manager has to be a server: the identity test relies on scene views being its own
        // and on player 0 being the local one.
        manager.InitializeServer(4, 0);
        TakeScriptNotes();
    }
    void TearDown() override
    {
        // Objects go first, so whatever their scripts might note while being destroyed is dropped
        // by the next line.
        m_Objects.DestroyLiving();
        TakeScriptNotes();
    }
    // A view of that ID observing a Pilot script on its object.
    NetworkView& MakePilotView(const NetworkViewID& viewID, int32_t mode, NetworkScriptTests::Pilot*& pilot)
    {
        GameObject& gameObject = *CreateGameObject("Pilot");
        m_Objects.Track(gameObject);
        auto* view = static_cast<NetworkView*>(AddComponentByClassID(gameObject, NetworkView::kClassID));
        view->SetViewID(viewID);
        // The mode decides how the state is packed: the delta compressed one compares against an
        // earlier record, as the tolerance test needs.
        view->SetStateSynchronization(mode);
        ScriptingClassPtr klass = ScriptingManager::FindClassInContext("NetworkScriptTests.dll", "NetworkScriptTests", "Pilot");
        std::string error;
        auto* script = static_cast<GameBehaviour*>(AddComponentByClassID(gameObject, GameBehaviour::kClassID, klass, &error));
        EXPECT_NE(script, nullptr) << error;
        // Observing the script is what makes PackState and ReceiveState call its
        // OnSerializeNetworkView.
        view->SetObserved(script);
        // The managed instance behind the component, through which a test sets and reads the
        // fields directly. The game object keeps it, so the pointer serves only while that object
        // lives.
        pilot = static_cast<NetworkScriptTests::Pilot*>(script->GetInstance());
        return *view;
    }
    // The stream after the state message's header (timestamp marker, time, id and view ID).
    static void SkipHeader(RakNet::BitStream& stream)
    {
        // Needs a stream not yet read from. The fixed part is 80 bits: one byte, a 64-bit time and
        // another byte. The view ID is read by its own type, so its encoded size need not be known
        // here.
        stream.IgnoreBits(8 + 64 + 8);
        NetworkViewID viewID;
        viewID.Read(stream);
    }

    RecordedManager recorded;
    // Refers into the member above, which therefore has to be declared first.
    NetworkManager& manager = recorded.manager;
    GameObjectsForTests m_Objects;
    // Clips are no game objects, so m_Objects does not track them; the animation test destroys
    // them by these instance IDs.
    std::vector<int32_t> m_Clips;
};
}

// Each field gets a value different from Pilot's default, so a field that was skipped or read out
// of order shows up at the receiver.
TEST_F(NetworkTypesTest, AScriptsStateTravelsThroughItsBitStream)
{
    NetworkScriptTests::Pilot* sender = nullptr;
    NetworkScriptTests::Pilot* receiver = nullptr;
    NetworkView& sending = MakePilotView(NetworkViewID::Scene(1), NetworkView::kUnreliable, sender);
    // The view IDs differ because both views live in one manager. The mismatch does no harm: the
    // header with the sender's ID is skipped and the receiver is called directly.
    NetworkView& receiving = MakePilotView(NetworkViewID::Scene(2), NetworkView::kUnreliable, receiver);
    sender->m_Laps = 7;
    sender->m_Speed = 12.5f;
    sender->m_Boost = true;
    sender->m_Position = VornaEngine::Vector3{1, 2, 3};
    sender->m_Leader = VornaEngine::NetworkPlayer{2};
    sender->m_Name = System::String::New("Kai");
    // A character above 255 loses its high byte on the wire.
    sender->m_Grade = char16_t(0x141);
    // Negative, to show that the sign survives the 16-bit form.
    sender->m_Gear = -3;
    sender->m_Lean = VornaEngine::Quaternion{0.5f, 0.5f, 0.5f, 0.5f};
    sender->m_Rival = VornaEngine::NetworkViewID{0, 9, 1};
    RakNet::BitStream stream;
    // With no earlier record to compare with and none to fill, the whole state is written.
    ASSERT_TRUE(sending.PackState(stream, nullptr, nullptr, NetworkManager::kStateUpdateInitial));
    SkipHeader(stream);
    receiving.ReceiveState(stream, 4.5, NetworkManager::kStateUpdateInitial);
    // Writing hears no time; reading hears the message's.
    EXPECT_EQ(TakeScriptNotes(), (std::vector<std::string>{"Pilot.Write -1", "Pilot.Read 4.5"}));
    EXPECT_EQ(receiver->m_Laps, 7);
    EXPECT_EQ(receiver->m_Speed, 12.5f);
    EXPECT_TRUE(receiver->m_Boost);
    EXPECT_EQ(receiver->m_Position.z, 3.0f);
    EXPECT_EQ(receiver->m_Leader.index, 2);
    // Stops the test here on null, since the next line dereferences the name.
    ASSERT_NE(receiver->m_Name.Get(), nullptr);
    EXPECT_EQ(std::string(receiver->m_Name->ToUTF8().c_str()), "Kai");
    // 0x141 keeps only its low byte, 0x41.
    EXPECT_EQ(receiver->m_Grade, char16_t(0x41));
    EXPECT_EQ(receiver->m_Gear, -3);
    EXPECT_EQ(receiver->m_Lean.x, 0.5f);
    EXPECT_EQ(receiver->m_Lean.w, 0.5f);
    EXPECT_EQ(receiver->m_Rival.id, 9);
    EXPECT_EQ(receiver->m_Rival.kind, 1);
}

TEST_F(NetworkTypesTest, AFloatWithoutAToleranceChangesOnlyPastTheDefault)
{
    NetworkScriptTests::Pilot* pilot = nullptr;
    NetworkView& view = MakePilotView(NetworkViewID::Scene(1), NetworkView::kReliableDeltaCompressed, pilot);
    pilot->m_Speed = 1.0f;
    RakNet::BitStream stream;
    std::vector<uint8_t> last;
    // Fills last with the state at speed 1.0, the baseline for both cases below.
    view.PackState(stream, nullptr, &last, NetworkManager::kStateUpdateInitial);
    struct Case
    {
        float speed;
        bool changed;
    };
    // The steps from 1.0 are about 0.000005 and 0.00002, so the default tolerance must lie between
    // them: the first is held back and the second is sent.
    for (const Case& c : {Case{1.000005f, false}, Case{1.00002f, true}})
    {
        pilot->m_Speed = c.speed;
        // Each case fills a fresh record and leaves last alone, so the second is also measured
        // from 1.0 and not from the first case's speed.
        std::vector<uint8_t> record;
        EXPECT_EQ(view.PackState(stream, &last, &record, NetworkManager::kStateUpdate), c.changed) << c.speed;
    }
}

TEST_F(NetworkTypesTest, AStreamOutsideItsCallRaises)
{
    // Made directly rather than handed to a script, so there is no native stream behind it.
    ScriptingObjectPtr stream = ScriptingObjectNew(GetCommonScriptingClasses().bitStream);
    ASSERT_NE(stream, nullptr);
    // Keeps the managed object alive while only a native pointer refers to it.
    ScriptingGCHandle handle = ScriptingGCHandleNew(stream);
    int32_t value = 0;
    // The call has to end in a managed exception that a script can catch, not in a crash of the
    // process.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { static_cast<VornaEngine::BitStream*>(stream)->SerializeInt(value); }),
              "CHECK_PTR");
    ScriptingGCHandleFree(handle);
}

TEST_F(NetworkTypesTest, PlayersAndViewIdentities)
{
    using VornaEngine::NetworkPlayer;
    using VornaEngine::NetworkViewID;
    EXPECT_EQ(NetworkPlayer::GetUnassigned().index, -1);
    {
        // The block ends the recording, so messages from later checks are not counted.
        LogRecorderForTests log;
        NetworkPlayer player{5};
        // Starting from index 5 shows that a null address really resets the index to 0, with one
        // message logged.
        player.ConstructFromAddress(nullptr, 80);
        EXPECT_EQ(player.index, 0);
        EXPECT_EQ(log.entries.size(), 1u);
    }
    // The server's own player (index 0) answers with the local address.
    EXPECT_EQ(std::string(NetworkPlayer{0}.GetIPAddress()->ToUTF8().c_str()), GetLocalIP());
    EXPECT_EQ(std::string(NetworkPlayer{3}.FormatIndex()->ToUTF8().c_str()), "3");

    // The values are level prefix, ID and kind; kind 1 formats as a scene ID and kind 0 as an
    // allocated one.
    const NetworkViewID scene{2, 5, 1};
    const NetworkViewID otherLevel{3, 5, 1};
    EXPECT_EQ(std::string(scene.FormatID()->ToUTF8().c_str()), "SceneID: 5 Level Prefix: 2");
    EXPECT_EQ(std::string(NetworkViewID{0, 9, 0}.FormatID()->ToUTF8().c_str()), "AllocatedID: 9");
    // ID and kind are the same, so the level prefix alone has to tell the two apart.
    EXPECT_FALSE(NetworkViewID::OpEquality(scene, otherLevel));
    EXPECT_TRUE(NetworkViewID::OpInequality(scene, otherLevel));
    // 2 ^ 5 is 7, and 7 ^ 1 gives 6.
    EXPECT_EQ(scene.HashValue(), 2 ^ 5 ^ 1);
    // An object of another type is unequal, even a string that resembles the formatted ID.
    EXPECT_FALSE(scene.EqualsObject(System::String::New("SceneID: 5").Get()));
    // Scene views are the server's.
    EXPECT_TRUE(scene.GetIsMine());
    EXPECT_EQ(scene.GetOwner().index, 0);
    const NetworkViewID unassigned = NetworkViewID::GetUnassigned();
    // The combined bits are 0 only when all three parts are 0.
    EXPECT_EQ(unassigned.levelPrefix | unassigned.id | unassigned.kind, 0);
}

TEST_F(NetworkTypesTest, AMessageInfoFindsItsViewOrLogsWithoutOne)
{
    NetworkScriptTests::Pilot* pilot = nullptr;
    NetworkView& view = MakePilotView(NetworkViewID::Scene(4), NetworkView::kUnreliable, pilot);
    VornaEngine::NetworkMessageInfo info{1.0, {0}, {0, 4, 1}};
    // The info carries just the ID {0, 4, 1}, which is scene view 4. Comparing object identity
    // shows that the lookup returns the view's existing wrapper and not a second one.
    EXPECT_EQ(static_cast<ScriptingObjectPtr>(info.GetNetworkView().Get()), GetOrCreateScriptingWrapper(&view));
    // Recording starts after the successful lookup, so the single entry counted below belongs to
    // the one that finds nothing.
    LogRecorderForTests log;
    info.viewID = VornaEngine::NetworkViewID{0, 0, 0};
    EXPECT_EQ(info.GetNetworkView().Get(), nullptr);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(NetworkTypesTest, AnAnimationsStatesTravelEnabledWeightAndTime)
{
    TimeManager* time = InstallTimeManagerForTests();
    ASSERT_NE(time, nullptr);
    // Lives on the stack of this test, so it has to be unset before the test returns.
    AnimationStateNetworkProvider provider;
    SetAnimationStateNetworkProvider(&provider);
    auto makeAnimation = [&](const NetworkViewID& viewID) -> Animation& {
        auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName("Spin");
        clip->m_Legacy = true;
        FloatCurve& record = clip->m_FloatCurves.emplace_back();
        record.curve.AddKey(Keyframe(0.0f, 0.0f));
        // The curve runs from 0 to 2 seconds, so the time of 0.75 set below lies inside the clip.
        record.curve.AddKey(Keyframe(2.0f, 1.0f));
        record.attribute = "m_Value";
        clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Clips.push_back(clip->GetInstanceID());
        GameObject& gameObject = *CreateGameObject("Animated");
        m_Objects.Track(gameObject);
        auto* animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // With automatic play off, the receiver's enabled state has to come from the message.
        animation->SetPlayAutomatically(false);
        animation->SetClip(clip);
        animation->AddClip(clip);
        // The component was produced on its own, so its clip is in place before it joins the game
        // object.
        gameObject.AddComponentEntry(*animation);
        auto* view = static_cast<NetworkView*>(AddComponentByClassID(gameObject, NetworkView::kClassID));
        view->SetViewID(viewID);
        view->SetStateSynchronization(NetworkView::kUnreliable);
        view->SetObserved(animation);
        return *animation;
    };
    Animation& sender = makeAnimation(NetworkViewID::Scene(1));
    Animation& receiver = makeAnimation(NetworkViewID::Scene(2));
    // The clip was both set and added, yet must give one state; index 0 is used from here on.
    ASSERT_EQ(sender.GetStateCount(), 1);
    sender.GetStateAtIndex(0)->SetEnabled(true);
    // 0.5 and 0.75 are exact in binary, which allows the comparisons for equality below.
    sender.GetStateAtIndex(0)->SetWeight(0.5f);
    sender.GetStateAtIndex(0)->SetTime(0.75);
    RakNet::BitStream stream;
    NetworkView& sendingView = *sender.GetGameObject().QueryComponent<NetworkView>();
    ASSERT_TRUE(sendingView.PackState(stream, nullptr, nullptr, NetworkManager::kStateUpdateInitial));
    SkipHeader(stream);
    receiver.GetGameObject().QueryComponent<NetworkView>()->ReceiveState(stream, 1.0, NetworkManager::kStateUpdateInitial);
    AnimationState& state = *receiver.GetStateAtIndex(0);
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_EQ(state.GetWeight(), 0.5f);
    EXPECT_EQ(state.GetTime(), 0.75);
    SetAnimationStateNetworkProvider(nullptr);
    for (int32_t clip : m_Clips)
        DestroyObjectHighLevel(Object::IDToPointer(clip));
    // The slot is emptied before the manager is deleted, so the context never holds a dangling
    // pointer.
    SetManagerInContext(kTimeManagerSlot, nullptr);
    time->CleanupBeforeDestroy();
    Object::DeleteLocked(time);
}

TEST_F(NetworkTypesTest, ARigidBodysPoseAndVelocitiesTravel)
{
    PhysicsManager physics(kMemManager, kCreateObjectDefault);
    // The manager and the module are locals of this test and must be in place before the first
    // body is created.
    SetManagerInContext(kPhysicsManagerSlot, &physics);
    PhysicsModule module;
    SetPhysicsModule(&module);
    auto makeBody = [&](const NetworkViewID& viewID) -> Rigidbody& {
        GameObject& gameObject = *CreateGameObject("Body");
        m_Objects.Track(gameObject);
        auto& body = *static_cast<Rigidbody*>(AddComponentByClassID(gameObject, Rigidbody::kClassID));
        auto* view = static_cast<NetworkView*>(AddComponentByClassID(gameObject, NetworkView::kClassID));
        view->SetViewID(viewID);
        view->SetStateSynchronization(NetworkView::kUnreliable);
        view->SetObserved(&body);
        return body;
    };
    Rigidbody& sender = makeBody(NetworkViewID::Scene(1));
    Rigidbody& receiver = makeBody(NetworkViewID::Scene(2));
    RigidbodyState sent;
    sent.position = Vector3f(1, 2, 3);
    sent.rotation = Quaternionf();
    sent.velocity = Vector3f(0, 0, 4);
    sent.angularVelocity = Vector3f(0.5f, 0, 0);
    // The state is set and later read through the module, with no simulation step between, so the
    // received values can be compared exactly.
    module.SetRigidbodyState(sender, sent);
    RakNet::BitStream stream;
    ASSERT_TRUE(sender.GetGameObject().QueryComponent<NetworkView>()->PackState(stream, nullptr, nullptr, NetworkManager::kStateUpdateInitial));
    SkipHeader(stream);
    receiver.GetGameObject().QueryComponent<NetworkView>()->ReceiveState(stream, 1.0, NetworkManager::kStateUpdateInitial);
    RigidbodyState received;
    module.GetRigidbodyState(receiver, received);
    EXPECT_EQ(received.position, sent.position);
    EXPECT_EQ(received.velocity, sent.velocity);
    EXPECT_EQ(received.angularVelocity, sent.angularVelocity);
    // The bodies must go now and not in TearDown, because by then the module and the manager they
    // depend on have left scope. TearDown then finds nothing living.
    m_Objects.DestroyLiving();
    SetPhysicsModule(nullptr);
    SetManagerInContext(kPhysicsManagerSlot, nullptr);
}
