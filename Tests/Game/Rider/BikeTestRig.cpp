/*
 * Builds the rider and bike scene in code and lets a test drive it one frame at a time. SetUp
 * fixes the clock so that a frame holds one physics step, MakeBikeRig puts the object tree,
 * components and scripts together, and StartRig then runs the start-up frames. After that a case
 * can call FloatWithFlags to leave the bike weightless with chosen contact flags and read the push
 * of one step through the two measuring methods. Root objects are listed in m_Objects and loose
 * materials in m_Assets, and TearDown destroys the materials after the base class has finished.
 */
#include "Tests/Game/Rider/BikeTestRig.h"

#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Rider/RigidbodyPreset.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "ScriptingAPI/Physics/PhysicMaterial.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using ridertest::AddScript;
using ridertest::ManagedObject;
namespace Crash = GameNames::Crash;

void BikeSceneTest::SetUp()
{
    RiderSceneTest::SetUp();
    // The cloud mirror outlives a case: every case starts with no progress.
    CloudPrefs::DeleteAll();
    // Frame length, fixed step and maximum delta are set to the same 1/60 s, so a frame neither
    // skips a physics step nor catches up with several. The measuring methods depend on this.
    m_FrameSeconds = kStep;
    GetTimeManager().SetFixedDeltaTime(kStep);
    GetTimeManager().SetMaximumDeltaTime(kStep);
    AchievementService::s_Instance = Managed::New<AchievementService>();
}

// The base tear-down comes first, so the materials are destroyed after it has run. Some tests call
// TearDown and SetUp in a loop, so the asset list must end up empty: a second pass would otherwise
// destroy the same materials again.
void BikeSceneTest::TearDown()
{
    RiderSceneTest::TearDown();
    for (Object* asset : m_Assets)
        DestroySingleObject(asset);
    m_Assets.clear();
    // The static reference is dropped before the collection below, so it no longer keeps the
    // service alive.
    AchievementService::s_Instance = nullptr;
    GetTimeManager().SetFixedDeltaTime(TimeManager::kDefaultFixedTimestep);
    Managed::CollectGarbage();
}

// A root is listed in m_Objects for clean-up, while a child hangs on its parent and is not listed.
// The position is set after parenting, so it counts from the parent: a child at y 0.6 under a rig
// at y 20 stands at 20.6.
GameObject& BikeSceneTest::MakeObject(const char* name, GameObject* parent, const Vector3f& local)
{
    GameObject* made = CreateGameObject(name);
    if (parent == nullptr)
        m_Objects.push_back(made);
    else
        made->GetTransform()->SetParent(parent->GetTransform(), false);
    made->GetTransform()->SetLocalPosition(local);
    return *made;
}

// Needs m_ModelAnimation to exist already. The wrap mode is set on the clip before the animation
// gets it.
void BikeSceneTest::AddModelClip(const char* name, float length, int32_t wrapMode)
{
    AnimationClip& clip = MakeRigClip(name, length);
    clip.m_WrapMode = wrapMode;
    m_ModelAnimation->AddClip(&clip);
}

// Call it once per set-up and before StartRig. The order inside matters: objects come first, then
// the scripts whose fields point at them.
void BikeSceneTest::MakeBikeRig(const Vector3f& position)
{
    namespace Bike = GameNames::Bike;
    namespace Clips = GameNames::RiderAnimation;
    MakeRig(position);
    m_Bike->SetName(GameNames::Rider::kRiderObject);
    // Adds a kinematic body, so the part goes along with its parent instead of falling until
    // something releases it.
    auto withBody = [&](GameObject& part) -> GameObject& {
        auto* body = static_cast<Rigidbody*>(AddComponentByClassID(part, Rigidbody::kClassID));
        body->SetIsKinematic(true);
        return part;
    };
    const Vector3f zero(0.0f, 0.0f, 0.0f);

    // The run goes along +x, so wheel A at 0.6 leads and wheel B at -0.6 trails.
    m_WheelObjectA = &MakeObject(Bike::kWheelObjectA, m_Bike, Vector3f(0.6f, -0.3f, 0.0f));
    m_WheelObjectB = &MakeObject(Bike::kWheelObjectB, m_Bike, Vector3f(-0.6f, -0.3f, 0.0f));
    // The wheels' forward axes point along the run (+x), their up axes up.
    for (GameObject* wheel : {m_WheelObjectA, m_WheelObjectB})
        ManagedObject(*wheel).GetTransform()->SetLocalEulerAngles(VornaEngine::Vector3{0.0f, 90.0f, 0.0f});
    // The wheel models are objects of their own at the same places as the wheel objects, and they
    // keep their default rotation.
    m_WheelModelA = &MakeObject(Clips::kWheelModelA, m_Bike, Vector3f(0.6f, -0.3f, 0.0f));
    m_WheelModelB = &MakeObject(Clips::kWheelModelB, m_Bike, Vector3f(-0.6f, -0.3f, 0.0f));

    // The bike model's animation with every clip the animator plays.
    m_Model = &MakeObject(Bike::kBikeModel, m_Bike, zero);
    m_ModelAnimation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_ModelAnimation->SetPlayAutomatically(false);
    // The two pose clips are only scrubbed: they hold at their ends.
    for (const char* clip : {Clips::kPitchClip, Clips::kSlowPoseClip})
        AddModelClip(clip, 2.0f, kClampForever);
    for (const char* clip : {Clips::kIdleClip, Clips::kCelebrationClip, Clips::kRideEndClip})
        AddModelClip(clip, 2.0f);
    for (const char* clip : Clips::kStartClips)
        AddModelClip(clip, 1.0f);
    AddModelClip(Clips::kRideStartClip, 0.5f);
    // Attached after the clips are in, so the model gets an animation that is already complete.
    m_Model->AddComponentEntry(*m_ModelAnimation);

    // The rider's body: the root, an upper rig with the parts that come alive at a crash (each
    // with its own kinematic body) and a lower rig.
    m_RiderRoot = &MakeObject(Bike::kRiderRoot, m_Bike, zero);
    m_UpperRig = &MakeObject("RiderUpperRig", m_RiderRoot, Vector3f(0.0f, 0.6f, 0.0f));
    GameObject& lowerRig = MakeObject("RiderLowerRig", m_RiderRoot, Vector3f(0.0f, 0.2f, 0.0f));
    MakeObject("RiderLeg", &lowerRig, Vector3f(0.1f, -0.1f, 0.0f));
    // Its name comes from the crash's skip list. The spine bone below hangs on this part, so it
    // moves with it.
    m_MainPart = &withBody(MakeObject(Crash::kCrashSkipNames[1], m_UpperRig, zero));
    m_BodyBone = &MakeObject("RiderSpineBone", m_MainPart, Vector3f(0.0f, 0.3f, 0.0f));
    // The kept part, the chest and the head take their names from the crash's keep lists. Their
    // colliders are expected to be on while riding.
    GameObject& kept = withBody(MakeObject(Crash::kKeptCollider, m_UpperRig, Vector3f(0.0f, 0.2f, 0.0f)));
    static_cast<CapsuleCollider*>(AddComponentByClassID(kept, CapsuleCollider::kClassID))->SetRadius(0.1f);
    GameObject& chest = withBody(MakeObject(Crash::kBoxKeepNames[0], m_UpperRig, Vector3f(0.0f, 0.4f, 0.0f)));
    static_cast<BoxCollider*>(AddComponentByClassID(chest, BoxCollider::kClassID))->SetSize(Vector3f(0.2f, 0.2f, 0.2f));
    // The arm has a name from no list, so it stands for an ordinary part: collider off while
    // riding, on after a crash.
    GameObject& arm = withBody(MakeObject("RiderArm", m_UpperRig, Vector3f(0.2f, 0.4f, 0.0f)));
    static_cast<CapsuleCollider*>(AddComponentByClassID(arm, CapsuleCollider::kClassID))->SetRadius(0.05f);
    GameObject& head = withBody(MakeObject(Crash::kSphereKeepName, m_UpperRig, Vector3f(0.0f, 0.7f, 0.0f)));
    static_cast<SphereCollider*>(AddComponentByClassID(head, SphereCollider::kClassID))->SetRadius(0.1f);
    m_ContactA = &withBody(MakeObject(Crash::kContactObjectA, m_UpperRig, Vector3f(0.3f, 0.2f, 0.0f)));
    static_cast<BoxCollider*>(AddComponentByClassID(*m_ContactA, BoxCollider::kClassID))->SetSize(Vector3f(0.1f, 0.1f, 0.1f));
    m_ContactB = &withBody(MakeObject(Crash::kContactObjectB, m_UpperRig, Vector3f(0.1f, -0.3f, 0.0f)));
    static_cast<SphereCollider*>(AddComponentByClassID(*m_ContactB, SphereCollider::kClassID))->SetRadius(0.05f);
    // The hinge part gets no body and no joint here. The crash adds them and the reset takes them
    // away, so adding either one here would spoil those checks.
    m_HingeParent = &MakeObject(Crash::kHingeParent, m_UpperRig, Vector3f(0.0f, 0.5f, 0.0f));
    m_HingePart = &MakeObject(Crash::kHingePart, m_HingeParent, Vector3f(0.0f, 0.1f, 0.0f));
    m_Detached = &MakeObject("RiderCap", m_UpperRig, Vector3f(0.0f, 0.8f, 0.0f));
    m_Tip = &MakeObject("RiderTip", m_UpperRig, Vector3f(0.0f, 0.9f, 0.0f));
    // A material belongs to no game object, so destroying the scene's objects does not reach it;
    // m_Assets keeps it for TearDown.
    auto material = [&](const char* name) {
        auto* made = static_cast<PhysicMaterial*>(Object::Produce(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        made->SetName(name);
        made->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Assets.push_back(made);
        return made;
    };
    m_CrashMaterial1 = material("CrashMaterial1");
    m_CrashMaterial2 = material("CrashMaterial2");
    m_NormalMaterial = material("NormalMaterial");

    // The chase camera's three transforms and the objects it looks for; it is switched off, so
    // only the bike's reset reaches it.
    MakeObject(GameNames::Cameras::kHaltFocus, nullptr, Vector3f(30.0f, 0.0f, 10.0f));
    // The overlay sits in a panel of its own, so showing it makes no UI hierarchy (whose audio
    // listener needs an audio manager).
    GameObject& overlayPanel = MakeObject("OverlayPanel", nullptr, zero);
    ManagedObject(overlayPanel).AddComponentOfType<UIPanel>();
    GameObject& overlay = MakeObject(GameNames::Cameras::kOverlay, &overlayPanel, zero);
    ManagedObject(overlay).AddComponentOfType<UIWidget>()->SetEnabled(false);
    GameObject& pan = MakeObject("ChasePan", nullptr, zero);
    GameObject& holder = MakeObject("ChaseHolder", &pan, zero);
    GameObject& rig = MakeObject(Bike::kChaseCameraObject, &holder, zero);
    // The object is inactive while the script is added and filled. By the time it goes active
    // again, the three transforms and the distance are set and the script is disabled.
    ManagedObject(rig).SetActive(false);
    m_Chase = AddScript<ChaseCamera>(rig);
    m_Chase->pan = ManagedObject(pan).GetTransform();
    m_Chase->holder = ManagedObject(holder).GetTransform();
    m_Chase->rig = ManagedObject(rig).GetTransform();
    m_Chase->distance = 12.0f;
    m_Chase->SetEnabled(false);
    ManagedObject(rig).SetActive(true);

    // The contact effects: the two trails (the first under the bike, the bike's own trail) and
    // the two dusts.
    m_AirTrail = AddScript<TrailEffect>(MakeObject(GameNames::Effects::kFirstTrail, m_Bike, Vector3f(-0.6f, -0.5f, 0.0f)));
    AddScript<TrailEffect>(MakeObject(GameNames::Effects::kSecondTrail, nullptr, zero));
    for (const char* dust : {GameNames::Effects::kDustA, GameNames::Effects::kDustB})
        ManagedObject(MakeObject(dust, nullptr, zero)).AddComponentOfType<VornaEngine::ParticleSystem>();

    m_Challenges = AddScript<ChallengeManager>(*m_Bike);
    m_Switch = AddScript<DeviceObjectSwitch>(*m_Bike);
    m_BodyPhysics = AddScript<RiderBodyPhysics>(*m_Bike);
    // The script fields hold managed references, so these two helpers turn a native object or
    // material into a reference to its scripting wrapper.
    auto managed = [](GameObject* native) { return Managed::Ref<VornaEngine::GameObject>(&ManagedObject(*native)); };
    auto managedMaterial = [](PhysicMaterial* native) {
        return Managed::Ref<VornaEngine::PhysicMaterial>(static_cast<VornaEngine::PhysicMaterial*>(GetOrCreateScriptingWrapper(native)));
    };
    m_BodyPhysics->upperRig = managed(m_UpperRig);
    m_BodyPhysics->lowerRig = managed(&lowerRig);
    m_BodyPhysics->pushedPart = managed(&chest);
    m_BodyPhysics->mainPart = managed(m_MainPart);
    // Must name the real parent of the main part, which was created under m_UpperRig above.
    m_BodyPhysics->mainParent = managed(m_UpperRig);
    m_BodyPhysics->animatedObject = managed(m_Model);
    m_BodyPhysics->tipObject = managed(m_Tip);
    m_BodyPhysics->detachedPart = managed(m_Detached);
    m_BodyPhysics->crashMaterial1 = managedMaterial(m_CrashMaterial1);
    m_BodyPhysics->crashMaterial2 = managedMaterial(m_CrashMaterial2);
    m_BodyPhysics->normalMaterial = managedMaterial(m_NormalMaterial);
    m_Animator = AddScript<RiderAnimator>(*m_Bike);
    m_Animator->bodyBone = managed(m_BodyBone);
    m_Physics = AddScript<BikePhysics>(*m_Bike);
    // The rider controller's start-up reads the start pose: the bike waits at it, kinematic.
    m_Body->SetIsKinematic(true);
}

// Call it after every script is attached and its fields are filled, because the scripts start in
// the first of these frames.
void BikeSceneTest::StartRig()
{
    // The start-up frame and the clock's first full step.
    RunFrames(2);
    // The level's four challenges, none of them counting events.
    for (int32_t k = 0; k < LevelRecord::kChallengeCount; ++k)
        m_Challenges->level->challenges->SetRef(k, Managed::New<LevelChallenge>().Get());
    // Applied after the frames, so the preset has the last word on the body whatever the start-up
    // did to it.
    RigidbodyPreset::ApplyTo(*static_cast<VornaEngine::Rigidbody*>(GetOrCreateScriptingWrapper(m_Body)));
}

// True means clear, not touching. The values last only while the rider script is disabled, since
// its own sensing writes the same flags.
void BikeSceneTest::SetFlags(bool contact1, bool contact2, bool contact3, bool contact4)
{
    m_Rider->Contact1 = contact1;
    m_Rider->Contact2 = contact2;
    m_Rider->Contact3 = contact3;
    m_Rider->Contact4 = contact4;
}

// Call it after StartRig, which leaves the body kinematic and with the preset's angular drag. With
// gravity and both drags at zero and the bike level and at rest, a change of velocity in the next
// step comes from the forces under test.
void BikeSceneTest::FloatWithFlags(bool contact1, bool contact2, bool contact3, bool contact4)
{
    m_Rider->SetEnabled(false);
    m_Body->SetUseGravity(false);
    // Must come before the velocities are set, because a kinematic body does not take them.
    m_Body->SetIsKinematic(false);
    m_Body->SetAngularDrag(0.0f);
    m_Body->SetDrag(0.0f);
    m_Body->SetVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    m_Body->SetAngularVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    ManagedObject(*m_Bike).GetTransform()->SetEulerAngles(VornaEngine::Vector3{0.0f, 0.0f, 0.0f});
    m_Rider->IsRiding = true;
    SetFlags(contact1, contact2, contact3, contact4);
}

// The result is force / mass * step while drag and gravity are off. A steady force of 120 on the
// mass of 2 gives 120 / 2 / 60 = 1 unit per second.
Vector3f BikeSceneTest::StepVelocityChange()
{
    const Vector3f before = m_Body->GetVelocity();
    RunFrames(1);
    return m_Body->GetVelocity() - before;
}

// Reads z because the bike runs along x with y up, so pitching turns it about z. The size of the
// change depends on the body's inertia and not on its mass alone.
float BikeSceneTest::StepAngularChangeZ()
{
    const float before = m_Body->GetAngularVelocity().z;
    RunFrames(1);
    return m_Body->GetAngularVelocity().z - before;
}
