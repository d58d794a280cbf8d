// The crash on the bike rig: the preset switch hands the bike's motion to the rider ragdoll and
// the bike replica, the rider's body comes under physics with its crash materials and goes back,
// the angular drag follows the contacts, and the collision relay passes on layer 14 only.
#include "Game/Bike/BikePartsReset.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Rider/CollisionMessageRelay.h"
#include "Game/Rider/ContactAngularDrag.h"
#include "Game/Rider/PrefabActivator.h"
#include "Game/Rider/RigidbodyPreset.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/Rider/BikeTestRig.h"

using ridertest::AddScript;
using ridertest::ManagedObject;
namespace Crash = GameNames::Crash;

// A receiver of the relayed message, counting it.
namespace crashtest
{
// Gives the test's own script class a managed assembly to live in. The relay test calls this
// function before it adds the script.
VORNA_ASSEMBLY(GetCrashTestAssembly, "RiderStateTests.dll")

class RelayReceiver : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RelayReceiver, VornaEngine::GameBehaviour)
public:
    // The relay finds this method by its name, so the name has to match the message that is sent.
    void OnRiderContact() { ++received; }
    int32_t received = 0;
};
}

// Registers the class with the managed runtime. The method entry makes OnRiderContact known by
// name; without it a message could not find the method.
VORNA_CLASS_BEGIN(crashtest::RelayReceiver, "CrashTests", "RelayReceiver", crashtest::GetCrashTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnRiderContact);
VORNA_CLASS_END

namespace
{
// Adds the crash objects to the bike rig. Tests of the preset switch, ragdoll and replica call
// MakeCrashRig; those of the rider's body and the drag need only MakeBikeRig, and the relay test
// builds its own small scene.
class CrashTest : public BikeSceneTest
{
protected:
    // The rig with the ragdoll, the replica and the preset switch.
    void MakeCrashRig()
    {
        // The bike starts at y 20, the ragdoll at -50 and the replica at -80. The three are far
        // apart, so their colliders do not meet at rest, and a part that was moved to the bike is
        // easy to tell from one that stayed.
        MakeBikeRig(Vector3f(0.0f, 20.0f, 0.0f));
        // Adds a body with a small sphere collider and returns the body. It is not made kinematic
        // here; that is left to the scripts.
        auto body = [&](GameObject& part) {
            auto* made = static_cast<Rigidbody*>(AddComponentByClassID(part, Rigidbody::kClassID));
            static_cast<SphereCollider*>(AddComponentByClassID(part, SphereCollider::kClassID))->SetRadius(0.05f);
            return made;
        };
        GameObject& ragdollObject = MakeObject(Crash::kRagdollObject, nullptr, Vector3f(0.0f, -50.0f, 0.0f));
        m_RagdollRoot = &MakeObject("RagdollRootObject", &ragdollObject, Vector3f(0.0f, 0.0f, 0.0f));
        Rigidbody* pelvis = nullptr;
        for (int i = 0; i < PrefabActivator::kPartCount; ++i)
        {
            const Vector3f offset(0.1f * static_cast<float>(i), 0.0f, 0.0f);
            m_RagdollParts.push_back(&MakeObject(Crash::kRagdollParts[i], m_RagdollRoot, offset));
            Rigidbody* part = body(*m_RagdollParts.back());
            // Keeps the body of the first part: at i = 0 the pointer is still null and takes it,
            // and later rounds leave it alone.
            pelvis = pelvis != nullptr ? pelvis : part;
            // Bone i has the same x offset as ragdoll part i but sits under the rider's root, one
            // unit higher. The two vectors therefore share their index, and the tests rely on
            // that.
            m_Bones.push_back(&MakeObject(Crash::kRagdollBones[i], m_RiderRoot, offset + Vector3f(0.0f, 1.0f, 0.0f)));
        }
        m_Ragdoll = AddScript<PrefabActivator>(ragdollObject);
        m_Ragdoll->ragdollRoot = &ManagedObject(*m_RagdollRoot);
        m_Ragdoll->rootBody = static_cast<VornaEngine::Rigidbody*>(GetOrCreateScriptingWrapper(pelvis));
        m_Ragdoll->scaledPart = ManagedObject(*m_RagdollParts[0]).GetTransform();

        GameObject& replicaObject = MakeObject(Crash::kReplicaObject, nullptr, Vector3f(0.0f, -80.0f, 0.0f));
        m_ReplicaRoot = &MakeObject("ReplicaRootObject", &replicaObject, Vector3f(0.0f, 0.0f, 0.0f));
        // The first name of each list is the frame, and the remaining parts are its children. Both
        // trees must be built in the same order, because the tests compare children by index.
        GameObject& frame = MakeObject(Crash::kReplicaParts[0], m_ReplicaRoot, Vector3f(0.0f, 0.0f, 0.0f));
        GameObject& source = MakeObject(Crash::kSourceParts[0], m_Bike, Vector3f(0.1f, 0.1f, 0.0f));
        for (int i = 1; i < BikePartsReset::kPartCount; ++i)
        {
            MakeObject(Crash::kReplicaParts[i], &frame, Vector3f(0.0f, 0.0f, 0.0f));
            // The source parts are spread out while the replica parts all sit at zero, so matching
            // positions later can only come from a copy. Source part 2, for example, is at x 0.4
            // and y -0.1.
            MakeObject(Crash::kSourceParts[i], &source, Vector3f(0.2f * static_cast<float>(i), -0.1f, 0.0f));
        }
        m_Replica = AddScript<BikePartsReset>(replicaObject);
        m_Replica->replicaRoot = &ManagedObject(*m_ReplicaRoot);
        // Child indices run one behind the name list, because name 0 is the frame itself: child 2
        // is part 3 and child 3 is part 4.
        m_ReplicaBodyA = body(*frame.GetTransform()->GetChild(2).GetGameObjectPtr());
        m_ReplicaBodyB = body(*frame.GetTransform()->GetChild(3).GetGameObjectPtr());
        m_Replica->replicaBodyA = static_cast<VornaEngine::Rigidbody*>(GetOrCreateScriptingWrapper(m_ReplicaBodyA));
        m_Replica->replicaBodyB = static_cast<VornaEngine::Rigidbody*>(GetOrCreateScriptingWrapper(m_ReplicaBodyB));

        m_LiveBike = &MakeObject("LiveBikeModel", m_Bike, Vector3f(0.0f, 0.0f, 0.0f));
        m_Preset = AddScript<RigidbodyPreset>(*m_Bike);
        m_Preset->liveBikeObject = &ManagedObject(*m_LiveBike);
        // Comes last, so the ragdoll, replica and preset scripts have their fields filled before
        // the first frame starts them.
        StartRig();
    }
    // Holds the key down for one frame and up for the next, so the scripts see a press and then a
    // release. Changing the state twice without a frame between would show them neither.
    void ReleaseKey(int32_t key)
    {
        GetInputManager().SetKeyState(key, true);
        RunFrames(1);
        GetInputManager().SetKeyState(key, false);
        RunFrames(1);
    }
    static bool Active(GameObject* object) { return object->IsActive(); }

    PrefabActivator* m_Ragdoll = nullptr;
    BikePartsReset* m_Replica = nullptr;
    RigidbodyPreset* m_Preset = nullptr;
    GameObject* m_RagdollRoot = nullptr;
    GameObject* m_ReplicaRoot = nullptr;
    GameObject* m_LiveBike = nullptr;
    Rigidbody* m_ReplicaBodyA = nullptr;
    Rigidbody* m_ReplicaBodyB = nullptr;
    // Filled in step with m_Bones: entry i of one belongs to entry i of the other.
    std::vector<GameObject*> m_RagdollParts;
    std::vector<GameObject*> m_Bones;
};

// Reads the state right after StartRig with no further frame, so the mass and drag are those the
// preset has just written.
TEST_F(CrashTest, ThePresetFixesTheBikeBody)
{
    MakeCrashRig();
    EXPECT_EQ(2.0f, m_Body->GetMass());
    EXPECT_FLOAT_EQ(10.0f, m_Body->GetAngularDrag());
    // Everything waits hidden at start.
    EXPECT_FALSE(Active(m_RagdollRoot));
    EXPECT_FALSE(Active(m_ReplicaRoot));
    EXPECT_TRUE(Active(m_LiveBike));
}

// The crash hangs on the release of the key, so the press frame must leave the rider whole. The
// test then follows a crash, a second release and the way back.
TEST_F(CrashTest, ReleasingKey116TwiceCrashesOnce)
{
    MakeCrashRig();
    FloatWithFlags(true, true, true, true);
    m_Body->SetVelocity(Vector3f(4.0f, 2.0f, 0.0f));
    GetInputManager().SetKeyState(Crash::kCrashKey, true);
    RunFrames(1);
    EXPECT_FALSE(m_Rider->BodyPhysicsActive);
    // Set again because a physics step has passed since the first time. The numbers below need the
    // bike to enter the crash frame at exactly (4, 2).
    m_Body->SetVelocity(Vector3f(4.0f, 2.0f, 0.0f));
    GetInputManager().SetKeyState(Crash::kCrashKey, false);
    RunFrames(1);
    // Stops the test here if no crash came, because everything below reads its results.
    ASSERT_TRUE(m_Rider->BodyPhysicsActive);
    EXPECT_TRUE(Active(m_RagdollRoot));
    EXPECT_TRUE(Active(m_ReplicaRoot));
    // The replica takes half the bike's velocity, the ragdoll three times it.
    for (Rigidbody* body : {m_ReplicaBodyA, m_ReplicaBodyB})
    {
        // Half of (4, 2) is (2, 1).
        EXPECT_NEAR(2.0f, body->GetVelocity().x, 1e-3f);
        EXPECT_NEAR(1.0f, body->GetVelocity().y, 1e-3f);
    }
    Rigidbody& pelvis = *m_RagdollParts[0]->QueryComponent<Rigidbody>();
    // Three times the bike's 4 is 12.
    EXPECT_NEAR(12.0f, pelvis.GetVelocity().x, 1e-3f);
    EXPECT_FALSE(pelvis.IsKinematic());
    // The live bike goes one physics step later.
    RunFrames(1);
    EXPECT_FALSE(Active(m_LiveBike));
    EXPECT_TRUE(m_Body->IsKinematic());
    // A second release while crashed does nothing.
    m_Replica->HideReplica();
    ReleaseKey(Crash::kCrashKey);
    EXPECT_FALSE(Active(m_ReplicaRoot));
    // Restore puts everything back.
    m_Preset->Restore();
    EXPECT_FALSE(m_Rider->BodyPhysicsActive);
    EXPECT_FALSE(Active(m_RagdollRoot));
    EXPECT_TRUE(Active(m_LiveBike));
    EXPECT_TRUE(pelvis.IsKinematic());
}

// Calls the ragdoll script directly, without the key or the preset switch, so a failure here
// points at the script itself.
TEST_F(CrashTest, TheRagdollWakesAtTheBonesWithTheVelocityTripled)
{
    MakeCrashRig();
    // Part 4 rests at x 0.4 and y -50. Its place is noted before waking, to compare after the
    // ragdoll is put away.
    const Vector3f rest = m_RagdollParts[4]->GetTransform()->GetPosition();
    m_Ragdoll->Activate(VornaEngine::Vector3{1.0f, 0.0f, 0.0f}, VornaEngine::Vector3{0.0f, 0.0f, 0.5f});
    Rigidbody& pelvis = *m_RagdollParts[0]->QueryComponent<Rigidbody>();
    // Read before any frame runs, so exact equality holds: 1 * 3 = 3 for the speed and 0.5 * 3 =
    // 1.5 for the spin.
    EXPECT_EQ(Vector3f(3.0f, 0.0f, 0.0f), pelvis.GetVelocity());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.5f), pelvis.GetAngularVelocity());
    RunFrames(1);
    for (int i = 0; i < PrefabActivator::kPartCount; ++i)
    {
        const Vector3f bone = m_Bones[i]->GetTransform()->GetPosition();
        // The bones are near y 21 and the parts rested at -50, so a part that was not moved would
        // miss by about 71. The 0.5 leaves room for the one step of free movement since waking.
        EXPECT_NEAR(bone.y, m_RagdollParts[i]->GetTransform()->GetPosition().y, 0.5f) << "part " << i;
    }
    m_Ragdoll->Deactivate();
    EXPECT_FALSE(Active(m_RagdollRoot));
    // Going back must restore the place exactly, not just hide the root.
    EXPECT_EQ(rest, m_RagdollParts[4]->GetTransform()->GetPosition());
    EXPECT_TRUE(m_RagdollParts[4]->QueryComponent<Rigidbody>()->IsKinematic());
}

// No frame runs after the replica is shown, so its velocities and places are compared before
// physics can move it.
TEST_F(CrashTest, ShowReplicaPlacesThePartsAndHalvesTheVelocity)
{
    MakeCrashRig();
    m_Replica->ShowReplica(VornaEngine::Vector3{4.0f, 2.0f, 0.0f});
    EXPECT_TRUE(Active(m_ReplicaRoot));
    for (Rigidbody* body : {m_ReplicaBodyA, m_ReplicaBodyB})
        EXPECT_EQ(Vector3f(2.0f, 1.0f, 0.0f), body->GetVelocity());
    // The frame is compared in world space, because its parent differs from the source's: one
    // hangs on the bike, the other on the replica's root.
    GameObject* sourceFrame = m_Bike->GetTransform()->Find(Crash::kSourceParts[0], false)->GetGameObjectPtr();
    Transform& replicaFrame = m_ReplicaRoot->GetTransform()->GetChild(0);
    EXPECT_NEAR(0.0f, (sourceFrame->GetTransform()->GetPosition() - replicaFrame.GetPosition()).x, 1e-4f);
    EXPECT_NEAR(0.0f, (sourceFrame->GetTransform()->GetPosition() - replicaFrame.GetPosition()).y, 1e-4f);
    // The children are compared in local space, under frames already found to match. Child 1 is
    // source part 2 at (0.4, -0.1, 0), while its replica was built at zero.
    EXPECT_EQ(sourceFrame->GetTransform()->GetChild(1).GetLocalPosition(), replicaFrame.GetChild(1).GetLocalPosition());
    m_Replica->HideReplica();
    EXPECT_FALSE(Active(m_ReplicaRoot));
}

TEST_F(CrashTest, TheCrashKindChoosesTheContactMaterial)
{
    // Kinds 1 and 2 choose a crash material; any other kind keeps the normal one.
    for (const int32_t kind : {1, 2, 3})
    {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        // A new rig for each kind, because a crash changes materials, bodies and parents and would
        // carry over into the next round.
        MakeBikeRig(Vector3f(0.0f, 20.0f, 0.0f));
        StartRig();
        BoxCollider& contactA = *m_ContactA->QueryComponent<BoxCollider>();
        SphereCollider& contactB = *m_ContactB->QueryComponent<SphereCollider>();
        // Confirms the starting point. Without it, kind 3 could pass on colliders that had never
        // been given the normal material.
        ASSERT_EQ(m_NormalMaterial->GetInstanceID(), contactA.GetMaterial());
        m_BodyPhysics->Crash(kind);
        const int32_t expected = (kind == 1 ? m_CrashMaterial1 : (kind == 2 ? m_CrashMaterial2 : m_NormalMaterial))->GetInstanceID();
        EXPECT_EQ(expected, contactA.GetMaterial());
        EXPECT_EQ(expected, contactB.GetMaterial());
        // Clears the scene for the next kind. The SetUp after the last round leaves the fixture
        // ready for the tear-down that the framework runs itself.
        TearDown();
        SetUp();
    }
}

// Goes through riding, crash and reset on one rig. The reset is checked twice, at once and a frame
// later, because part of its work is finished in the next step.
TEST_F(CrashTest, TheRiderBodyGoesPhysicalAndBack)
{
    MakeBikeRig(Vector3f(0.0f, 20.0f, 0.0f));
    StartRig();
    RunFrames(1);
    // Asks for the base Collider, so the same helper serves box, sphere and capsule parts.
    auto enabled = [](GameObject* part) { return part->QueryComponent<Collider>()->GetEnabled(); };
    GameObject* arm = m_UpperRig->GetTransform()->Find("RiderArm", false)->GetGameObjectPtr();
    GameObject* chest = m_UpperRig->GetTransform()->Find(Crash::kBoxKeepNames[0], false)->GetGameObjectPtr();
    GameObject* kept = m_UpperRig->GetTransform()->Find(Crash::kKeptCollider, false)->GetGameObjectPtr();
    GameObject* head = m_UpperRig->GetTransform()->Find(Crash::kSphereKeepName, false)->GetGameObjectPtr();
    // Riding: only the keep-named colliders are on, and no child body collides.
    EXPECT_FALSE(enabled(arm));
    EXPECT_FALSE(enabled(m_ContactA));
    EXPECT_FALSE(enabled(m_ContactB));
    EXPECT_TRUE(enabled(chest));
    EXPECT_TRUE(enabled(kept));
    EXPECT_TRUE(enabled(head));
    EXPECT_TRUE(arm->QueryComponent<Rigidbody>()->IsKinematic());

    m_Body->SetIsKinematic(false);
    m_Body->SetUseGravity(false);
    // The bike stands still while the main part moves at 5. The arm's 5 after the crash therefore
    // shows that the parts take their velocity from the main part and not from the bike.
    m_Body->SetVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    // Released before its velocity is set, because a kinematic body would not take it.
    m_MainPart->QueryComponent<Rigidbody>()->SetIsKinematic(false);
    m_MainPart->QueryComponent<Rigidbody>()->SetVelocity(Vector3f(5.0f, 0.0f, 0.0f));
    m_BodyPhysics->Crash(1);
    EXPECT_TRUE(m_Rider->BodyPhysicsActive);
    EXPECT_TRUE(enabled(arm));
    // The kept collider works the other way round from the arm's: on while riding, off during the
    // crash.
    EXPECT_FALSE(enabled(kept));
    EXPECT_FALSE(arm->QueryComponent<Rigidbody>()->IsKinematic());
    EXPECT_EQ(Vector3f(5.0f, 0.0f, 0.0f), arm->QueryComponent<Rigidbody>()->GetVelocity());
    // The loose part becomes a root, so it no longer moves with the rider.
    EXPECT_EQ(nullptr, m_Detached->GetTransform()->GetParent());
    HingeJoint* joint = m_HingePart->QueryComponent<HingeJoint>();
    ASSERT_NE(nullptr, joint);
    // The joint ties the hinge part to the bike's own body.
    EXPECT_EQ(m_Body, joint->GetConnectedBody());
    ASSERT_NE(nullptr, m_Tip->QueryComponent<BoxCollider>());
    // The bike body weighs 40 during the crash instead of the preset's 2, and the last check of
    // this test expects the 2 back.
    EXPECT_EQ(40.0f, m_Body->GetMass());
    // Two frames of free movement displace the parts, so the reset has something to undo.
    RunFrames(2);

    m_BodyPhysics->ResetBody();
    EXPECT_FALSE(m_Rider->BodyPhysicsActive);
    EXPECT_EQ(m_UpperRig->GetTransform(), m_Detached->GetTransform()->GetParent());
    EXPECT_EQ(m_HingeParent->GetTransform(), m_HingePart->GetTransform()->GetParent());
    EXPECT_FALSE(enabled(arm));
    EXPECT_TRUE(enabled(kept));
    // The local position the chest was given in MakeBikeRig.
    EXPECT_EQ(Vector3f(0.0f, 0.4f, 0.0f), chest->GetTransform()->GetLocalPosition());
    RunFrames(1);
    // One step later: the joint, the hinge body and the tip collider are gone, the bodies are
    // animated again and the bike body has its preset back.
    EXPECT_EQ(nullptr, m_HingePart->QueryComponent<HingeJoint>());
    EXPECT_EQ(nullptr, m_HingePart->QueryComponent<Rigidbody>());
    EXPECT_EQ(nullptr, m_Tip->QueryComponent<BoxCollider>());
    EXPECT_TRUE(arm->QueryComponent<Rigidbody>()->IsKinematic());
    EXPECT_EQ(2.0f, m_Body->GetMass());
}

TEST_F(CrashTest, TheAngularDragFollowsTheContactsAndTheZone)
{
    MakeBikeRig(Vector3f(0.0f, 20.0f, 0.0f));
    // Added before StartRig, so it starts in the same first frame as the other scripts.
    ContactAngularDrag* drag = AddScript<ContactAngularDrag>(*m_Bike);
    StartRig();
    m_Body->SetIsKinematic(false);
    RunFrames(2);
    // Two frames after its start the body is held still.
    EXPECT_TRUE(m_Body->IsKinematic());
    // With the rider's sensing off, the flags that each row sets stay as written through its
    // frame.
    m_Rider->SetEnabled(false);
    // True for a contact means that the wheel is clear. The last value is the angular drag
    // expected after one frame.
    struct Row
    {
        const char* name;
        bool contact1, contact2, zoneC;
        float drag;
    };
    // The order of the rows matters, since each one starts from the drag the row before it left.
    // The last row enters with 15, which differs from 13, so rule 1 acts first and gives 13 even
    // in zone C.
    const Row rows[] = {
        {"front wheel clear", true, false, false, 13.0f},
        // Rule 1 acts only when the value differs, so zone C's rule is reached at 13 ...
        {"front wheel clear in zone C", true, false, true, 15.0f},
        // ... and the next frame rule 1 sets 13 again.
        {"the next frame", true, false, true, 13.0f},
        {"both wheels down", false, false, false, 8.0f},
        {"both wheels down in zone C", false, false, true, 15.0f},
        {"both wheels clear in zone C", true, true, true, 13.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The third and fourth flags stay true throughout, so the first two and the zone make the
        // difference.
        SetFlags(row.contact1, row.contact2, true, true);
        m_Rider->InZoneC = row.zoneC;
        RunFrames(1);
        EXPECT_FLOAT_EQ(row.drag, m_Body->GetAngularDrag());
    }
    // The start sequence holds the body still after 2 s; its end stops the wait.
    m_Body->SetIsKinematic(false);
    m_Rider->IsStarting = true;
    RunFrames(1);
    EXPECT_TRUE(drag->running);
    m_Rider->IsStarting = false;
    RunFrames(1);
    EXPECT_FALSE(drag->running);
    // 150 frames at 1/60 s are 2.5 s, longer than the 2 s wait. Had the wait gone on, the body
    // would be kinematic by now.
    RunFrames(150);
    EXPECT_FALSE(m_Body->IsKinematic());
}

// Puts the receiver on a parent and the relay on its child, so a count shows both that the contact
// was accepted and that the message reached the parent.
TEST_F(CrashTest, TheRelayPassesOnContactsOnLayer14Only)
{
    // Both calls make the class known to the runtime before an instance is added; their results
    // are not needed.
    crashtest::GetCrashTestAssembly();
    Managed::ClassOf<crashtest::RelayReceiver>::Get();
    // 13 and 15 are the direct neighbours of 14, so a test for a range instead of the exact layer
    // would show up here.
    for (const int layer : {14, 0, 9, 13, 15})
    {
        SCOPED_TRACE(testing::Message() << "layer " << layer);
        GameObject* parent = CreateGameObject("RelayParent");
        m_Objects.push_back(parent);
        auto* receiver = AddScript<crashtest::RelayReceiver>(*parent);
        GameObject* relay = CreateGameObject("Relay");
        relay->GetTransform()->SetParent(parent->GetTransform(), false);
        auto* trigger = static_cast<SphereCollider*>(AddComponentByClassID(*relay, SphereCollider::kClassID));
        trigger->SetRadius(1.0f);
        trigger->SetIsTrigger(true);
        // A trigger needs a body on one of the two sides to report a contact. Kinematic keeps the
        // relay from falling away from the block.
        static_cast<Rigidbody*>(AddComponentByClassID(*relay, Rigidbody::kClassID))->SetIsKinematic(true);
        AddScript<CollisionMessageRelay>(*relay);
        // Placed at the centre of the trigger sphere, so the two overlap from the first physics
        // step.
        MakeBlock(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f), layer);
        RunFrames(3);
        // The overlap lasts through the three frames, yet the count must be 1: the contact is
        // passed on once when it begins and not again in each step.
        EXPECT_EQ(layer == 14 ? 1 : 0, receiver->received);
        // Removes the block and the receiver of this layer, so they cannot add to the next count.
        TearDown();
        SetUp();
    }
}
}
