// The scripts on the combiner: the trigger's use counts, a body entering its volume and its six
// actions (a subject that is a game object where a behaviour is needed, a swap without prefab),
// the ring merged from pieces (none at all, an inactive prefab, a second prefab), the look-frame
// picker's centre cell of 33, its goal cell for a direction and its way back when the observer
// goes behind, and the rotator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/EffectObjects/LookFramePicker.h"
#include "Game/EffectObjects/RingMeshBuilder.h"
#include "Game/EffectObjects/Rotator.h"
#include "Game/EffectObjects/TriggerAction.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/GameObject.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/EffectObjects/EffectObjectsFixture.h"
#include "Tests/Runtime/Animation/LegacyTestClip.h"

namespace effectscriptstest
{
// Drives the effect scripts from outside and checks the state they leave behind: trigger, ring
// builder, look-frame picker and rotator. Trigger cases call its methods directly, except one that
// lets physics report the entry; the others set fields, run frames and read results. The ring and
// picker objects are configured while inactive, because activation starts their work. The ring,
// picker and rotator cases share the trigger cases' fixture, which empties this list of received
// broadcasts and seeds the random generator before each case.
std::vector<std::string> s_Received;

// Answers the trigger's broadcast with the name of the object it is on.
class TriggerReceiver : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TriggerReceiver, VornaEngine::GameBehaviour)
public:
    void OnTriggerAction() { s_Received.push_back(GetGameObject()->GetName()->ToUTF8().c_str()); }
};
} // namespace effectscriptstest

// The broadcast finds its receiver's method by name through the runtime, so OnTriggerAction has to
// be listed here; the C++ declaration alone would not make it visible.
VORNA_CLASS_BEGIN(effectscriptstest::TriggerReceiver, "EffectObjectsTests", "TriggerReceiver", effectobjectstest::GetEffectObjectsTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnTriggerAction);
VORNA_CLASS_END

namespace
{
using namespace effectobjectstest;
using effectscriptstest::s_Received;
using effectscriptstest::TriggerReceiver;

// False for null and also for an object the engine has destroyed. The managed object can outlast
// the engine's one, so comparing a pointer with null would not show a destruction.
bool Alive(const VornaEngine::Object* object)
{
    return VornaEngine::Object::OperatorBool(object);
}

class EffectScriptsTest : public MeshGroupCombinerTest
{
protected:
    void SetUp() override
    {
        MeshGroupCombinerTest::SetUp();
        s_Received.clear();
        // A fixed seed makes the ring's random placement the same on every run, so a failing
        // vertex can be reproduced.
        VornaEngine::Random::InitState(158);
    }
    void TearDown() override
    {
        MeshGroupCombinerTest::TearDown();
        // The clips are made directly in the engine and are not in the base fixture's lists. They
        // go after the base teardown because the animation components refer to them.
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
    }
    // The use count is left at its default, which is one: the volume case below reads 0 after a
    // single entry. Cases that call Act directly do not go through the counting in OnTriggerEnter.
    TriggerAction& MakeTrigger(int32_t mode, VornaEngine::Object* subject)
    {
        TriggerAction& trigger = *MakeObject("Trigger").AddComponentOfType<TriggerAction>();
        trigger.mode = mode;
        trigger.subject = subject;
        return trigger;
    }
    // An object with an animation whose default clip is one second long, not playing.
    VornaEngine::Animation& MakeAnimated(const char* name)
    {
        VornaEngine::GameObject& object = MakeObject(name);
        // The component is produced on the engine side and attached to the object behind the
        // managed wrapper; GetComponent then supplies the managed view of it. Automatic play is
        // switched off before attaching, so that a playing animation can be put down to the
        // trigger.
        auto* animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        animation->SetPlayAutomatically(false);
        m_Clips.push_back(&MakeLegacyTestClip("Default", 1.0f));
        animation->SetClip(m_Clips.back());
        animation->AddClip(m_Clips.back());
        static_cast<::GameObject*>(object.GetCachedPtr())->AddComponentEntry(*animation);
        return *object.GetComponent<VornaEngine::Animation>();
    }

    std::vector<AnimationClip*> m_Clips;
};

TEST_F(EffectScriptsTest, ATriggerActsOnItsLastUseOrEveryTime)
{
    struct Case
    {
        int32_t uses;
        bool always;
        std::vector<bool> acted; // per entry
        int32_t usesAfter;
    };
    // Every entry lowers the count by one, even after the trigger has acted. With 3 uses it goes
    // 2, 1, 0, -1 and acts on reaching 0, the third entry. Starting from 0 the first entry gives
    // -1, so it never acts; with repeatAlways set it goes on acting at -1, -2 and -3.
    const Case cases[] = {
        {1, false, {true, false, false}, -2},
        {3, false, {false, false, true, false}, -1},
        {1, true, {true, true, true, true}, -3},
        {0, false, {false, false}, -2},
    };
    for (const Case& c : cases)
    {
        VornaEngine::GameObject& subject = MakeObject("Switched");
        subject.SetActive(false);
        TriggerAction& trigger = MakeTrigger(TriggerAction::kActivate, &subject);
        trigger.remainingUses = c.uses;
        trigger.repeatAlways = c.always;
        for (size_t entry = 0; entry < c.acted.size(); ++entry)
        {
            trigger.OnTriggerEnter(nullptr);
            EXPECT_EQ(c.acted[entry], subject.GetActiveSelf()) << "uses " << c.uses << ", always " << c.always << ", entry " << entry + 1;
            // Switched off again after each entry, so that an active subject at the next check can
            // come only from that entry.
            subject.SetActive(false);
        }
        EXPECT_EQ(c.usesAfter, trigger.remainingUses) << "uses " << c.uses << ", always " << c.always;
    }
}

TEST_F(EffectScriptsTest, ABodyEnteringTheTriggerVolumeActs)
{
    VornaEngine::GameObject& subject = MakeObject("Gate");
    subject.SetActive(false);
    TriggerAction& trigger = MakeTrigger(TriggerAction::kActivate, &subject);
    VornaEngine::GameObject& volume = *trigger.GetGameObject();
    VornaEngine::SphereCollider& sphere = *volume.AddComponentOfType<VornaEngine::SphereCollider>();
    sphere.SetRadius(1.0f);
    sphere.SetIsTrigger(true);
    // Trigger events need a rigidbody on at least one of the two objects, and the rider has none.
    // Kinematic keeps the volume from falling away under gravity before the rider appears.
    volume.AddComponentOfType<VornaEngine::Rigidbody>()->SetIsKinematic(true);
    RunFrames(2);
    EXPECT_FALSE(subject.GetActiveSelf()) << "nothing inside yet";
    MakeObject("Rider").AddComponentOfType<VornaEngine::BoxCollider>();
    // Physics reports an overlap during a simulation step, so frames have to run before the entry
    // can arrive. The rider is not moved and stays inside, which still counts as one entry.
    RunFrames(4);
    EXPECT_TRUE(subject.GetActiveSelf());
    EXPECT_EQ(0, trigger.remainingUses) << "one entry";
}

TEST_F(EffectScriptsTest, EachModeActsOnTheSubjectOrTheTriggersOwnObject)
{
    VornaEngine::GameObject& prefab = MakeObject("Spawned");
    // Placed away from the replaced object, so that a copy found at (1, 2, 3) must have taken its
    // position from the subject and not from the prefab.
    prefab.GetTransform()->SetPosition(Vector3{9.0f, 9.0f, 9.0f});

    // Mode 0: the trigger's message reaches the subject and its children.
    VornaEngine::GameObject& listener = MakeObject("Listener");
    VornaEngine::GameObject& child = MakeObject("Listener child");
    Parent(child, listener);
    listener.AddComponentOfType<TriggerReceiver>();
    child.AddComponentOfType<TriggerReceiver>();
    MakeTrigger(TriggerAction::kBroadcast, &listener).Act();
    EXPECT_EQ(std::vector<std::string>({"Listener", "Listener child"}), s_Received);

    // Mode 1: the subject makes way for a copy of the prefab in its place; without a prefab it stays.
    VornaEngine::GameObject& replaced = MakeObject("Replaced");
    replaced.GetTransform()->SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    TriggerAction& swap = MakeTrigger(TriggerAction::kReplaceWithPrefab, &replaced);
    swap.spawnPrefab = &prefab;
    swap.Act();
    VornaEngine::GameObject& kept = MakeObject("Kept");
    MakeTrigger(TriggerAction::kReplaceWithPrefab, &kept).Act();
    // Destroying an object takes effect at the end of a frame, so one has to pass before the
    // replaced subject reads as gone.
    RunFrames(1);
    EXPECT_FALSE(Alive(&replaced));
    EXPECT_TRUE(Alive(&kept)) << "no prefab, no swap";
    Ref<VornaEngine::GameObject> copy = VornaEngine::GameObject::Find(Text("Spawned(Clone)").Get());
    ASSERT_TRUE(Alive(copy.Get()));
    ExpectNear(copy->GetTransform()->GetPosition(), Vector3{1.0f, 2.0f, 3.0f});
    m_Objects.push_back(copy);

    // Mode 2 and 5 switch the object; without a subject the trigger's own object.
    VornaEngine::GameObject& hidden = MakeObject("Hidden");
    hidden.SetActive(false);
    MakeTrigger(TriggerAction::kActivate, &hidden).Act();
    EXPECT_TRUE(hidden.GetActiveSelf());
    TriggerAction& self = MakeTrigger(TriggerAction::kDeactivate, nullptr);
    self.Act();
    EXPECT_FALSE(self.GetGameObject()->GetActiveSelf());

    // Mode 3 enables a behaviour subject; a game object subject is left as it is.
    VornaEngine::GameObject& holder = MakeObject("Holder");
    TriggerReceiver& behaviour = *holder.AddComponentOfType<TriggerReceiver>();
    behaviour.SetEnabled(false);
    // The holder does carry a disabled behaviour, which shows that the mode acts on the subject
    // itself and does not search a game object for one.
    MakeTrigger(TriggerAction::kEnableBehaviour, &holder).Act();
    EXPECT_FALSE(behaviour.GetEnabled()) << "a game object is no behaviour";
    MakeTrigger(TriggerAction::kEnableBehaviour, &behaviour).Act();
    EXPECT_TRUE(behaviour.GetEnabled());

    // Mode 4 plays the default clip of the object of a behaviour subject.
    VornaEngine::Animation& animation = MakeAnimated("Animated");
    // The subject is the receiver, not the animation; the trigger has to go through the receiver's
    // game object to find the component to play.
    TriggerReceiver& onAnimated = *animation.GetGameObject()->AddComponentOfType<TriggerReceiver>();
    MakeTrigger(TriggerAction::kPlayAnimation, &onAnimated).Act();
    EXPECT_TRUE(animation.GetIsPlaying());

    // Other modes do nothing.
    VornaEngine::GameObject& untouched = MakeObject("Untouched");
    // Modes run from 0 to 5, so 6 is the first value past them.
    MakeTrigger(6, &untouched).Act();
    EXPECT_TRUE(untouched.GetActiveSelf());
}

class RingMeshBuilderTest : public EffectScriptsTest
{
protected:
    VornaEngine::GameObject& MakePrefab(const char* name, bool active)
    {
        VornaEngine::GameObject& prefab = MakeDrawnObject(name);
        prefab.SetActive(active);
        return prefab;
    }
    // Built inactive so that the fields are in place before the ring wakes. The position far from
    // the origin shows up any piece merged in world instead of ring coordinates. The largest scale
    // starts below 1 to show that it is raised.
    RingMeshBuilder& MakeRing(VornaEngine::GameObject& primary, int32_t pieces)
    {
        VornaEngine::GameObject& object = MakeObject("Ring");
        object.SetActive(false);
        object.GetTransform()->SetPosition(Vector3{100.0f, 5.0f, 0.0f});
        RingMeshBuilder& ring = *object.AddComponentOfType<RingMeshBuilder>();
        m_Combiners.push_back(&ring);
        ring.primaryPrefab = &primary;
        ring.pieceCount = pieces;
        ring.ringRadius = 10.0f;
        ring.radiusJitter = 2.0f;
        ring.maxScale = 0.5f;
        return ring;
    }
    // Activation does the building, and the frame lets the pieces' destruction take effect. The
    // static s_RingObject is overwritten by the next ring, so the object and its mesh are recorded
    // for teardown here, before another ring is built.
    Ref<VornaEngine::Mesh> Built(RingMeshBuilder& ring)
    {
        ring.GetGameObject()->SetActive(true);
        RunFrames(1);
        VornaEngine::GameObject& built = *RingMeshBuilder::s_RingObject;
        m_Objects.push_back(&built);
        Ref<VornaEngine::Mesh> mesh = built.GetComponent<VornaEngine::MeshFilter>()->GetSharedMesh();
        m_Meshes.push_back(mesh);
        return mesh;
    }
};

TEST_F(RingMeshBuilderTest, APieceCountOfZeroStillBuildsTheRingObjectUnderTheCombiner)
{
    VornaEngine::GameObject& prefab = MakePrefab("Rock", true);
    RingMeshBuilder& ring = MakeRing(prefab, 0);
    Ref<VornaEngine::Mesh> mesh = Built(ring);
    VornaEngine::GameObject& built = *RingMeshBuilder::s_RingObject;
    EXPECT_EQ(std::string(EffectNames::kRingObject), built.GetName()->ToUTF8().c_str());
    EXPECT_EQ(ring.GetTransform().Get(), built.GetTransform()->GetParent().Get());
    // The ring itself stands at (100, 5, 0), so a zero local position means the built object was
    // placed relative to its parent.
    ExpectNear(built.GetTransform()->GetLocalPosition(), Vector3{0.0f, 0.0f, 0.0f});
    ExpectNear(built.GetTransform()->GetLocalScale(), Vector3{1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(Alive(mesh.Get()));
    EXPECT_EQ(0, mesh->GetVertexCount());
    EXPECT_EQ(prefab.GetComponent<VornaEngine::Renderer>()->GetSharedMaterial().Get(),
              built.GetComponent<VornaEngine::Renderer>()->GetSharedMaterial().Get());
    EXPECT_EQ(1.0f, ring.maxScale) << "raised to 1";
}

TEST_F(RingMeshBuilderTest, EveryPieceJoinsTheMergedMeshInsideTheBand)
{
    struct Case
    {
        bool prefabActive;
        bool withSecondary;
    };
    // The inactive prefab is a case of its own because its copies start inactive too and must
    // still be merged. Each pass leaves its ring in the scene and reads only the one built last.
    for (const Case& c : {Case{true, false}, Case{false, false}, Case{true, true}})
    {
        VornaEngine::GameObject& prefab = MakePrefab("Rock", c.prefabActive);
        RingMeshBuilder& ring = MakeRing(prefab, 12);
        ring.maxScale = 1.5f;
        if (c.withSecondary)
        {
            // A piece of the second prefab has its quad pushed far off its centre: whichever way it
            // turns, it shows in the merged mesh.
            VornaEngine::GameObject& second = MakePrefab("Crystal", true);
            Ref<VornaEngine::Mesh> raised = second.GetComponent<VornaEngine::MeshFilter>()->GetSharedMesh();
            Ref<System::Array> vertices = raised->GetVertices();
            for (int32_t i = 0; i < vertices->GetLength(); ++i)
                vertices->At<Vector3>(i).y += 100.0f;
            // The changed array has to be handed back to the mesh before the ring is activated,
            // since that is when the pieces are merged.
            raised->SetVertices(vertices.Get());
            ring.secondaryPrefab = &second;
        }
        Ref<VornaEngine::Mesh> mesh = Built(ring);
        const char* what = c.withSecondary ? "two prefabs" : (c.prefabActive ? "active prefab" : "inactive prefab");
        // Twelve pieces of one four-corner quad each make 48 vertices; both prefabs have four
        // corners, so the choice between them does not alter the sum.
        ASSERT_EQ(12 * 4, mesh->GetVertexCount()) << what;
        Ref<System::Array> vertices = mesh->GetVertices();
        int32_t raisedCount = 0;
        for (int32_t i = 0; i < vertices->GetLength(); ++i)
        {
            Vector3 v = vertices->At<Vector3>(i);
            // Tells the two prefabs apart by distance from the ring's centre. A raised corner is
            // at least 99.5 from its piece's centre at scale 1, so with a centre within 12 it
            // stays beyond 87, while an ordinary corner is near 13 at most.
            if (std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) > 50.0f)
            {
                ++raisedCount;
                continue;
            }
            // A quad's corner lies at most its half diagonal times the largest scale off its centre,
            // however the piece is turned.
            const float radius = std::sqrt(v.x * v.x + v.z * v.z);
            // Centres lie between 10 and 10 + 2 from the axis. Half the unit quad's diagonal is
            // 0.707, times 1.5 gives 1.061, and 1.07 leaves a little room for rounding. The
            // accepted band is therefore 8.93 to 13.07.
            EXPECT_GT(radius, 10.0f - 1.07f) << what << ", vertex " << i;
            EXPECT_LT(radius, 12.0f + 1.07f) << what << ", vertex " << i;
        }
        EXPECT_EQ(c.withSecondary, raisedCount > 0) << what;
        EXPECT_EQ(0, RingMeshBuilder::s_RingObject->GetTransform()->GetChildCount()) << what << ": the pieces are gone";
        EXPECT_TRUE(Alive(&prefab)) << what;
    }
}

class LookFramePickerTest : public EffectScriptsTest
{
protected:
    // The margin is set above its limit on purpose; the centre case checks that waking brings it
    // down to 0.3. The picker is recorded as a combiner so that its mesh is destroyed at teardown.
    LookFramePicker& MakePicker(float transitionTime)
    {
        VornaEngine::GameObject& object = MakeDrawnObject("Portrait");
        LookFramePicker& picker = *object.AddComponentOfType<LookFramePicker>();
        m_Combiners.push_back(&picker);
        picker.transitionTime = transitionTime;
        picker.edgeMargin = 0.5f;
        object.SetActive(true);
        RunFrames(1);
        return picker;
    }
    // Checks the stored cell and the mesh together, since the numbers could be right while the
    // mesh still shows another frame. Frames are stored row by row: cell (24, 8) of 33 columns is
    // 24 + 8 × 33 = 288.
    static void ExpectShows(LookFramePicker& picker, int32_t x, int32_t y, const char* what)
    {
        EXPECT_EQ(x, picker.currentX) << what;
        EXPECT_EQ(y, picker.currentY) << what;
        auto* frame = static_cast<System::Array*>(picker.uvFrames->GetItem(x + y * picker.gridSize).Get());
        Ref<System::Array> uv = picker.mesh->GetUV();
        for (int32_t i = 0; i < uv->GetLength(); ++i)
        {
            EXPECT_NEAR(frame->At<Vector2>(i).x, uv->At<Vector2>(i).x, 1e-5f) << what;
            EXPECT_NEAR(frame->At<Vector2>(i).y, uv->At<Vector2>(i).y, 1e-5f) << what;
        }
    }
};

TEST_F(LookFramePickerTest, TheCentreOfThirtyThreeCellsIsSixteenSixteen)
{
    LookFramePicker& picker = MakePicker(0.1f);
    EXPECT_EQ(0.3f, picker.edgeMargin) << "clamped";
    EXPECT_EQ(33 * 33, picker.uvFrameCount);
    EXPECT_EQ(16, picker.currentX);
    EXPECT_EQ(16, picker.currentY);
    // The centre cell as a flat index: 16 + 16 × 33 = 544.
    picker.SetUvFrame(544);
    ExpectShows(picker, 16, 16, "frame 544");
    EXPECT_NEAR(-90.0f, picker.horizontalMin, 1e-3f);
    EXPECT_NEAR(90.0f, picker.verticalMax, 1e-3f);
}

TEST_F(LookFramePickerTest, AnObserverInFrontPicksItsCellAndOneBehindSendsItBackToTheCentreOnce)
{
    LookFramePicker& picker = MakePicker(0.1f);
    VornaEngine::GameObject& observer = MakeObject("Observer");
    picker.SetObserved(observer.GetTransform().Get());

    // 45° right and 45° down: three quarters across and a quarter up of 32 steps.
    observer.GetTransform()->SetPosition(Vector3{5.0f, -5.0f, 5.0f});
    RunFrames(1);
    EXPECT_TRUE(picker.transitioning);
    EXPECT_GT(picker.currentX, 16) << "on its way";
    // A frame lasts 0.02 seconds, so the transition of 0.1 seconds needs about five; ten leave
    // room for it to finish.
    RunFrames(10);
    EXPECT_FALSE(picker.transitioning);
    ExpectShows(picker, 24, 8, "in front");

    // The negative z puts the observer behind the picker, which ends tracking and starts one
    // transition to the centre.
    observer.GetTransform()->SetPosition(Vector3{5.0f, -5.0f, -1.0f});
    RunFrames(10);
    EXPECT_FALSE(picker.tracking);
    ExpectShows(picker, 16, 16, "behind: back at the centre");
    // The observer moves to the opposite side but remains behind. A picker that restarted its
    // return whenever the observer moved would be transitioning after this one frame.
    observer.GetTransform()->SetPosition(Vector3{-5.0f, 5.0f, -2.0f});
    RunFrames(1);
    EXPECT_FALSE(picker.transitioning) << "staying behind starts nothing";
    ExpectShows(picker, 16, 16, "still at the centre");
}

TEST_F(EffectScriptsTest, TheRotatorSpinsAboutItsForwardAxisUntilSwitchedOff)
{
    VornaEngine::GameObject& object = MakeObject("Wheel");
    Rotator& rotator = *object.AddComponentOfType<Rotator>();
    rotator.degreesPerSecond = 50.0f;
    RunFrames(10);
    const Vector3 euler = object.GetTransform()->GetLocalEulerAngles();
    EXPECT_NEAR(0.0f, euler.x, 1e-3f);
    EXPECT_NEAR(0.0f, euler.y, 1e-3f);
    // 50 degrees a second times 0.02 seconds times 10 frames gives 10 degrees. The angle is kept
    // as the reference for both checks after the toggles.
    EXPECT_NEAR(50.0f * 0.02f * 10.0f, euler.z, 1e-2f) << "one degree a frame";

    rotator.ToggleSpin();
    RunFrames(5);
    EXPECT_NEAR(euler.z, object.GetTransform()->GetLocalEulerAngles().z, 1e-3f) << "stopped";
    rotator.ToggleSpin();
    RunFrames(1);
    // One frame after the second toggle adds one degree to the stored angle, so the five stopped
    // frames are not caught up.
    EXPECT_NEAR(euler.z + 1.0f, object.GetTransform()->GetLocalEulerAngles().z, 1e-2f) << "spinning again";
}
} // namespace
