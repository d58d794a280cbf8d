/*
 * Builds a small ride test scene: a ground strip, a wall just ahead and a rider rig to be driven
 * at it. GetRideFixtureScenes hands out the scene, whose contents are AddRideStrip and AddRideRig.
 * AddRideRig gets the bike from AddRideableRiderRig, which adds wheels, an animated model, a crash
 * body and the game scripts, and then adds the RideCheck script and the objects around the bike.
 * Failure travels up as null or false. AddRideableRiderRig and AddGroundBlock stand outside the
 * namespace, so other scenes can use them.
 */
#include "Tools/ContentBuilder/RideFixtureContent.h"

#include <utility>

#include "Game/Controls/PlayerControls.h"
#include "Game/GameNames.h"
#include "Game/Rider/BikePhysics.h"
#include "Game/Rider/RiderAnimator.h"
#include "Game/Rider/RiderBodyPhysics.h"
#include "Game/Rider/TrickController.h"
#include "Game/UI/UIController.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tools/ContentBuilder/ContentBuild.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/RiderRigContent.h"
#include "Tools/ContentBuilder/SampleScripts/RideCheck.h"
#include "Tools/ContentBuilder/SceneContent.h"

namespace ridefixturecontent
{
const Vector3f kBikePosition(0.0f, 0.25f, 0.0f);
// The wall's face stands 1.8 ahead of the bike's centre (its front is 1 ahead of it): within the
// first push of a ride.
constexpr float kWallFaceX = 1.8f;
constexpr float kQuarterTurnRadians = 1.5707964f;

template<class Script>
Script* AddScript(SceneContent& scene, GameObject& object)
{
    return AddContentScriptInstance<Script>(scene.GetBuild(), object);
}

// Fetches or makes the script-side wrapper of a native object, the form in which the script fields
// below hold their references. The cast holds because the argument is a GameObject.
Managed::Ref<VornaEngine::GameObject> Managed(GameObject& object)
{
    return static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&object));
}

// A kinematic part with its own body and, by kind, a box (1), capsule (2) or sphere (3) collider.
GameObject* AddBodyPart(SceneContent& scene, const char* name, GameObject& parent, const Vector3f& local, int kind)
{
    GameObject& part = scene.CreateGameObject(name, &parent, local);
    auto* body = static_cast<Rigidbody*>(AddComponentByClassID(part, Rigidbody::kClassID));
    if (body == nullptr)
        return nullptr;
    // Kinematic, so neither gravity nor contacts move the part while it stays that way.
    body->SetIsKinematic(true);
    if (kind == 1)
    {
        auto* box = static_cast<BoxCollider*>(AddComponentByClassID(part, BoxCollider::kClassID));
        if (box != nullptr)
            box->SetSize(Vector3f(0.15f, 0.15f, 0.15f));
        return box != nullptr ? &part : nullptr;
    }
    if (kind == 2)
    {
        auto* capsule = static_cast<CapsuleCollider*>(AddComponentByClassID(part, CapsuleCollider::kClassID));
        if (capsule != nullptr)
            capsule->SetRadius(0.08f);
        return capsule != nullptr ? &part : nullptr;
    }
    // Any kind other than 1 or 2 ends up here, not just 3.
    auto* sphere = static_cast<SphereCollider*>(AddComponentByClassID(part, SphereCollider::kClassID));
    if (sphere != nullptr)
        sphere->SetRadius(0.08f);
    return sphere != nullptr ? &part : nullptr;
}

// The bike model's legacy animation with every clip the rider animator plays (keyed on nothing:
// only their timing matters here); the two pose clips hold at their ends.
bool AddModelAnimation(SceneContent& scene, GameObject& model)
{
    namespace Clips = GameNames::RiderAnimation;
    auto* animation = static_cast<Animation*>(AddComponentByClassID(model, Animation::kClassID));
    if (animation == nullptr)
        return false;
    animation->SetPlayAutomatically(false);
    const char* names[] = {Clips::kPitchClip,  Clips::kSlowPoseClip,   Clips::kIdleClip,      Clips::kStartClips[0],  Clips::kStartClips[1],
                           Clips::kStartClips[2], Clips::kStartClips[3], Clips::kCelebrationClip, Clips::kRideEndClip, Clips::kRideStartClip};
    for (const char* name : names)
    {
        AnimationClip& clip = ProduceContentObject<AnimationClip>();
        clip.SetName(name);
        clip.m_Legacy = true;
        // Compares pointers, not text. This works because the array holds the very pointers named
        // here; a copied string would not match.
        const bool pose = name == Clips::kPitchClip || name == Clips::kSlowPoseClip;
        clip.m_WrapMode = pose ? 8 : 0;
        FloatCurve& curve = clip.m_FloatCurves.emplace_back();
        curve.attribute = "m_Value";
        curve.curve.AddKey(Keyframe(0.0f, 0.0f));
        // The last key sets the clip's length: 2 seconds for the two pose clips, 0.5 for the
        // others.
        curve.curve.AddKey(Keyframe(pose ? 2.0f : 0.5f, 1.0f));
        if (!scene.AddSharedAsset(clip))
            return false;
        animation->AddClip(&clip);
    }
    return true;
}

// The rider's body under the rider root: an upper rig with the parts that come alive in a crash
// and a lower rig.
RiderBodyPhysics* AddRiderBody(SceneContent& scene, GameObject& bike, GameObject& model)
{
    namespace Crash = GameNames::Crash;
    GameObject& root = scene.CreateGameObject(GameNames::Bike::kRiderRoot, &bike, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& upper = scene.CreateGameObject("RiderUpperRig", &root, Vector3f(0.0f, 0.6f, 0.0f));
    GameObject& lower = scene.CreateGameObject("RiderLowerRig", &root, Vector3f(0.0f, 0.2f, 0.0f));
    scene.CreateGameObject("RiderLeg", &lower, Vector3f(0.1f, -0.1f, 0.0f));
    GameObject* main = AddBodyPart(scene, Crash::kCrashSkipNames[1], upper, Vector3f(0.0f, 0.0f, 0.0f), 2);
    // This part, the head, the hand and the foot are not assigned to a script field below; here
    // their shared names alone tell them apart.
    GameObject* kept = AddBodyPart(scene, Crash::kKeptCollider, upper, Vector3f(0.0f, 0.2f, 0.0f), 2);
    GameObject* chest = AddBodyPart(scene, Crash::kBoxKeepNames[0], upper, Vector3f(0.0f, 0.4f, 0.0f), 1);
    // Offsets add up down the tree: the head sits 0.6 + 0.7 = 1.3 above the bike's origin.
    GameObject* head = AddBodyPart(scene, Crash::kSphereKeepName, upper, Vector3f(0.0f, 0.7f, 0.0f), 3);
    GameObject* hand = AddBodyPart(scene, Crash::kContactObjectA, upper, Vector3f(0.3f, 0.2f, 0.0f), 1);
    GameObject* foot = AddBodyPart(scene, Crash::kContactObjectB, upper, Vector3f(0.1f, -0.3f, 0.0f), 3);
    GameObject& hingeParent = scene.CreateGameObject(Crash::kHingeParent, &upper, Vector3f(0.0f, 0.5f, 0.0f));
    scene.CreateGameObject(Crash::kHingePart, &hingeParent, Vector3f(0.0f, 0.1f, 0.0f));
    GameObject& detached = scene.CreateGameObject("RiderCap", &upper, Vector3f(0.0f, 0.8f, 0.0f));
    GameObject& tip = scene.CreateGameObject("RiderTip", &upper, Vector3f(0.0f, 0.9f, 0.0f));
    RiderBodyPhysics* physics = AddScript<RiderBodyPhysics>(scene, bike);
    // One check for the whole set: the lines below dereference chest, main and physics, while the
    // other parts just have to exist.
    if (main == nullptr || kept == nullptr || chest == nullptr || head == nullptr || hand == nullptr || foot == nullptr || physics == nullptr)
        return nullptr;
    physics->upperRig = Managed(upper);
    physics->lowerRig = Managed(lower);
    physics->pushedPart = Managed(*chest);
    physics->mainPart = Managed(*main);
    // Must name the object that the main part was created under, the upper rig.
    physics->mainParent = Managed(upper);
    physics->animatedObject = Managed(model);
    physics->tipObject = Managed(tip);
    physics->detachedPart = Managed(detached);
    return physics;
}

bool AddRideRig(SceneContent& scene)
{
    namespace Bike = GameNames::Bike;
    PlayerControls* controls = nullptr;
    GameObject* bike = AddRideableRiderRig(scene, kBikePosition, &controls);
    // Null when either the rig or the script failed, so the single test below also covers a null
    // bike and unset controls.
    BmxSamples::RideCheck* check = bike != nullptr ? AddScript<BmxSamples::RideCheck>(scene, *bike) : nullptr;
    if (check == nullptr)
        return false;
    // The sample script holds the drive input; the on-screen controls' per-frame reading is off.
    controls->SetEnabled(false);
    // 1.8 - 1.1 = 0.7. The bike's front is 1 ahead of its centre, so the centre stands at 0.8 when
    // the front touches the wall; 0.7 leaves 0.1 of slack.
    check->wallReachedX = kWallFaceX - 1.1f;
    GameObject& ui = scene.CreateGameObject(GameNames::Scoring::kUIObjectName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    // A bare object carrying the chase camera's name, with no camera component added here.
    GameObject& camera = scene.CreateGameObject(Bike::kChaseCameraObject, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    // The chain stops at the first failure. UIController is added before its object's hierarchy is
    // handed over.
    return AddScript<UIController>(scene, ui) != nullptr && scene.AddHierarchy(*bike) && scene.AddHierarchy(ui) && scene.AddHierarchy(camera) &&
           AddRiderRigMarkerAndData(scene, kBikePosition);
}

bool AddRideStrip(SceneContent& scene)
{
    // The strip is centred at -0.5 and 1 high, so its top is at 0, and it runs from x = -10 to 10.
    // The wall is 1 thick, so its centre goes half of that behind the face: 1.8 + 0.5 = 2.3.
    return AddGroundBlock(scene, "Ride Strip", Vector3f(0.0f, -0.5f, 0.0f), Vector3f(20.0f, 1.0f, 4.0f)) &&
           AddGroundBlock(scene, "Ride Wall", Vector3f(kWallFaceX + 0.5f, 1.5f, 0.0f), Vector3f(1.0f, 3.0f, 4.0f));
}

const SceneContentFunction kRideFixtureContents[] = {&AddRideStrip, &AddRideRig};
const BuildScene kRideFixtureScenes[] = {
    {"Assets/Scenes/RideFixture.scene", kRideFixtureContents, sizeof(kRideFixtureContents) / sizeof(kRideFixtureContents[0])},
};
} // namespace ridefixturecontent

// Returns the finished bike without handing its hierarchy to the scene; the caller does that once
// its own components are on, as AddRideRig does. outControls may be null and is written on success
// alone, so a caller should start its pointer at null.
GameObject* AddRideableRiderRig(SceneContent& scene, const Vector3f& position, PlayerControls** outControls)
{
    using namespace ridefixturecontent;
    namespace Bike = GameNames::Bike;
    namespace Clips = GameNames::RiderAnimation;
    GameObject* bike = AddRiderRigBike(scene, position);
    if (bike == nullptr)
        return nullptr;
    bike->QueryComponent<Rigidbody>()->SetIsKinematic(true);
    // The wheels face along the run: the drive pushes along their forward axes.
    const Quaternionf alongRun = EulerToQuaternion(Vector3f(0.0f, kQuarterTurnRadians, 0.0f));
    // A positive quarter turn about y takes the forward axis z onto x. Each wheel object shares
    // its place with a wheel model: A at x = 0.6 in front, B at -0.6 behind.
    for (const auto& [name, x] : {std::pair {Bike::kWheelObjectA, 0.6f}, std::pair {Bike::kWheelObjectB, -0.6f},
                                  std::pair {Clips::kWheelModelA, 0.6f}, std::pair {Clips::kWheelModelB, -0.6f}})
        scene.CreateGameObject(name, bike, Vector3f(x, -0.3f, 0.0f)).GetTransform()->SetLocalRotation(alongRun);
    GameObject& model = scene.CreateGameObject(Bike::kBikeModel, bike, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& bone = scene.CreateGameObject("RiderSpineBone", &model, Vector3f(0.0f, 0.9f, 0.0f));
    if (!AddModelAnimation(scene, model) || AddRiderBody(scene, *bike, model) == nullptr)
        return nullptr;
    PlayerControls* controls = AddScript<PlayerControls>(scene, *bike);
    // The trick controller stays switched off: no trick is asked for on these rides.
    TrickController* tricks = AddScript<TrickController>(scene, *bike);
    RiderAnimator* animator = AddScript<RiderAnimator>(scene, *bike);
    if (controls == nullptr || tricks == nullptr || animator == nullptr || AddScript<BikePhysics>(scene, *bike) == nullptr)
    {
        ErrorString("The rideable rider rig's scripts could not be added.");
        return nullptr;
    }
    tricks->SetEnabled(false);
    // Qualified because the using directive makes this function and the global Managed namespace
    // equally visible, and the bare name would be ambiguous.
    animator->bodyBone = ridefixturecontent::Managed(bone);
    if (outControls != nullptr)
        *outControls = controls;
    return bike;
}

// Makes an unparented block: a box collider on the ground layer, with size as full edge lengths.
// No rigid body or renderer is added, so it neither moves nor is drawn. Returns null when the
// collider or the hierarchy fails.
GameObject* AddGroundBlock(SceneContent& scene, const char* name, const Vector3f& centre, const Vector3f& size)
{
    GameObject& block = scene.CreateGameObject(name, nullptr, centre);
    block.SetLayer(GameNames::Course::kGroundLayer);
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(block, BoxCollider::kClassID));
    if (box == nullptr)
    {
        ErrorString(FormatString("The ground block '%s' could not be made.", name).c_str());
        return nullptr;
    }
    box->SetSize(size);
    return scene.AddHierarchy(block) ? &block : nullptr;
}

const BuildScene* GetRideFixtureScenes(size_t& outCount)
{
    outCount = sizeof(ridefixturecontent::kRideFixtureScenes) / sizeof(ridefixturecontent::kRideFixtureScenes[0]);
    return ridefixturecontent::kRideFixtureScenes;
}
