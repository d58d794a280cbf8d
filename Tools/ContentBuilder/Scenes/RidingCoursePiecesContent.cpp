#include "Tools/ContentBuilder/Scenes/RidingCoursePiecesContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/EffectObjects/TriggerAction.h"
#include "Game/GameNames.h"
#include "Game/Scene/AnimationSpeedRandomizer.h"
#include "Game/Scene/ContactPulse.h"
#include "Game/Scene/EffectTrigger.h"
#include "Game/Scene/SteerZoneTrigger.h"
#include "Game/Scene/SwayOnMove.h"
#include "Game/Scene/TimedCloner.h"
#include "Game/Scene/TurnZone.h"
#include "Game/Scene/VelocityRedirectTrigger.h"
#include "Game/Scene/ZoneFlagTrigger.h"
#include "Game/World/Level/ObjectPool.h"
#include "Game/World/Level/RiderFlagSwitch.h"
#include "Game/World/Lighting/LightFader.h"
#include "Game/World/Movers/LoopingSlide.h"
#include "Game/World/Movers/SlopeFollower.h"
#include "Game/World/Movers/SpeedGatedMover.h"
#include "Game/World/Triggers/ContactSensor.h"
#include "Game/World/Triggers/KnockOverProp.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tools/ContentBuilder/Assets/GameAssetsContent.h"
#include "Tools/ContentBuilder/Assets/SceneryResourceContent.h"
#include "Tools/ContentBuilder/Builder/AudioSourceContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/ParticleContent.h"
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/Scenes/RidingTriggersContent.h"

namespace ridingcoursepiecescontent
{
using namespace ridingcoursepieces;
using ridingcourses::Fixture;
using ridingcourses::FixtureKind;
namespace Names = GameNames::SceneScripts;

// The zones stand across the run as the checkpoint's does, as tall as the highest air, and as
// wide as the lanes the steering zones bend the path onto; a wake or end zone is a thin slice.
constexpr float kZoneCentreY = 5.0f;
constexpr float kZoneHeight = 12.0f;
constexpr float kLaneDepth = 2.4f;
constexpr float kSliceLength = 0.5f;
// A cone: its size and mass (light enough that the prop's push knocks it away), its reach's
// height above the ground, through which the rider's body rides.
const Vector3f kConeSize(0.3f, 0.9f, 0.3f);
constexpr float kConeMass = 0.15f;
constexpr float kReachBottom = 0.5f;
constexpr float kReachHeight = 1.6f;
// A sliding sign on its post, a crate.
const Vector3f kSignSize(1.4f, 0.7f, 0.1f);
constexpr float kPostHeight = 1.4f;
const Vector3f kCrateSize(0.8f, 0.8f, 0.8f);
// A gallery: its roof over the highest air, its back wall on the far side (its side toward the
// chase camera is open), its lamp under the roof.
constexpr float kRoofY = 7.0f;
constexpr float kBackWallZ = 2.4f;
constexpr float kLampY = 5.5f;
constexpr float kLampRange = 14.0f;
constexpr int32_t kSpareLamps = 2;
// The events' clip: its event just after it starts, and its length.
constexpr float kEventTime = 0.05f;
constexpr float kEventClipLength = 0.2f;
// A contact pad's thickness over the deck.
constexpr float kPadThickness = 0.6f;
// The way-sign past the finish.
const Vector3f kWaySignSize(0.2f, 0.5f, 1.6f);
constexpr float kWaySignY = 2.2f;
constexpr float kWaySignZ = 2.6f;
// The bursts: sparks quick and bright, dust slow and wide.
const ParticleContentValues kSparks = {80.0f, 0.5f, 4.0f, 0.15f, 35.0f, 11u, 0.5f};
const ParticleContentValues kDust = {40.0f, 1.2f, 1.5f, 0.6f, 60.0f, 13u, 0.5f};
constexpr float kBurstSeconds = 0.6f;
const ColorRGBAf kLampColour(1.0f, 0.85f, 0.6f, 1.0f);

std::string NumberedName(const char* kind, int32_t number)
{
    return std::string(kind) + std::to_string(number);
}

// A trigger zone from x over the length, across the run's lanes.
GameObject* AddRunZone(SceneContent& scene, const std::string& name, float x, float length)
{
    GameObject& zone = scene.CreateGameObject(name.c_str(), nullptr, Vector3f(x + length * 0.5f, kZoneCentreY, 0.0f));
    return AddTriggerZone(zone, Vector3f(length, kZoneHeight, kLaneDepth)) != nullptr ? &zone : nullptr;
}

// A thin zone at x whose entry does the action to the subject once.
bool AddActionZone(SceneContent& scene, const std::string& name, float x, int32_t mode, GameObject& subject)
{
    GameObject* zone = AddRunZone(scene, name, x, kSliceLength);
    auto* action = zone != nullptr ? AddContentScriptOf<TriggerAction>(scene.GetBuild(), *zone) : nullptr;
    if (action == nullptr)
        return false;
    action->mode = mode;
    action->subject = ManagedObject(subject);
    return scene.AddHierarchy(*zone);
}

// A clip whose one event calls the function on its object's scripts as it starts, played by the
// object's Animation when a zone's TriggerAction plays it.
bool AddEventClip(SceneContent& scene, GameObject& object, const char* function)
{
    AnimationClip& clip = ProduceContentObject<AnimationClip>();
    clip.SetName(FormatString("%s %s", object.GetName(), function).c_str());
    clip.m_Legacy = true;
    clip.m_WrapMode = 1;
    clip.m_SampleRate = 30.0f;
    // A still scale curve on the object gives the clip its length.
    Vector3Curve& still = clip.m_ScaleCurves.emplace_back();
    still.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(1.0f, 1.0f, 1.0f)));
    still.curve.AddKey(KeyframeTpl<Vector3f>(kEventClipLength, Vector3f(1.0f, 1.0f, 1.0f)));
    AnimationEvent& event = clip.m_Events.emplace_back();
    event.time = kEventTime;
    event.functionName = function;
    auto* animation = scene.AddSharedAsset(clip) ? static_cast<Animation*>(AddComponentByClassID(object, Animation::kClassID)) : nullptr;
    if (animation == nullptr)
        return false;
    animation->SetClip(&clip);
    animation->AddClip(&clip);
    animation->SetPlayAutomatically(false);
    return true;
}

Rigidbody* AddBody(GameObject& object, const Vector3f& size, float mass)
{
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(object, BoxCollider::kClassID));
    auto* body = static_cast<Rigidbody*>(AddComponentByClassID(object, Rigidbody::kClassID));
    if (box == nullptr || body == nullptr)
        return nullptr;
    box->SetSize(size);
    body->SetMass(mass);
    return body;
}

bool AddSteerZone(SceneContent& scene, int32_t number, const Fixture& fixture)
{
    // The trigger acts only under its own name: every steering zone of a course wears it.
    GameObject* zone = AddRunZone(scene, Names::kSteerZoneName, fixture.x, fixture.length);
    auto* steer = zone != nullptr ? AddContentScriptOf<SteerZoneTrigger>(scene.GetBuild(), *zone) : nullptr;
    if (steer == nullptr)
        return false;
    // The height mark on the ground: the bike steers from the zone's start; the target at its end
    // on the lane.
    const float half = fixture.length * 0.5f;
    GameObject& mark = scene.CreateGameObject("SteerHeight", zone, Vector3f(-half, -kZoneCentreY, 0.0f));
    GameObject& target = scene.CreateGameObject("SteerTarget", zone, Vector3f(half, -kZoneCentreY, fixture.value));
    steer->heightMark = ManagedTransform(mark);
    steer->target = ManagedTransform(target);
    GameObject* end = AddRunZone(scene, NumberedName(kSteerExitName, number), fixture.x + fixture.length, kSliceLength);
    auto* exit = end != nullptr ? AddContentScriptOf<ZoneExitTrigger>(scene.GetBuild(), *end) : nullptr;
    if (exit == nullptr)
        return false;
    exit->zone = steer;
    return scene.AddHierarchy(*zone) && scene.AddHierarchy(*end);
}

bool AddSpeedGate(SceneContent& scene, int32_t number, const Fixture& fixture)
{
    const std::string name = NumberedName(kSpeedGateName, number);
    GameObject& gate = scene.CreateGameObject(name.c_str(), nullptr, Vector3f(fixture.x, 0.0f, 0.0f));
    GameObject& target = scene.CreateGameObject("GateTarget", &gate, Vector3f(fixture.length, 0.0f, 0.0f));
    auto* mover = AddContentScriptOf<SpeedGatedMover>(scene.GetBuild(), gate);
    if (mover == nullptr)
        return false;
    mover->MinSpeed = int32_t(fixture.value);
    mover->TargetPoint = ManagedTransform(target);
    // The mover watches the bike's speed only from the gate on, and sleeps again past its end
    // (else it would hold the bike on its lane for the rest of the run).
    gate.SetActive(false);
    return scene.AddHierarchy(gate) && AddActionZone(scene, name + "Wake", fixture.x, TriggerAction::kActivate, gate) &&
           AddActionZone(scene, name + "Sleep", fixture.x + fixture.length + 1.0f, TriggerAction::kDeactivate, gate);
}

bool AddKnockOver(SceneContent& scene, int32_t number, const Fixture& fixture, CoursePieceKit& kit)
{
    GameObject& cone = scene.CreateGameObject(NumberedName(kConeName, number).c_str(), nullptr, Vector3f(fixture.x, kConeSize.y * 0.5f, fixture.value));
    if (AddBody(cone, kConeSize, kConeMass) == nullptr || AddSceneryBlock("ConeLook", &cone, kit.cube, kit.level, Vector3f(0.0f, 0.0f, 0.0f), kConeSize) == nullptr)
        return false;
    // The reach runs from the cone across the run's middle, above the ground.
    const float reachY = kReachBottom + kReachHeight * 0.5f - kConeSize.y * 0.5f;
    GameObject& reach = scene.CreateGameObject("Reach", &cone, Vector3f(0.0f, reachY, -fixture.value * 0.5f));
    AudioClip* clip = GetGameSound(scene.GetBuild(), GameNames::Sounds::kBikeImpact);
    if (AddTriggerZone(reach, Vector3f(fixture.length, kReachHeight, std::fabs(fixture.value) + kConeSize.z)) == nullptr || clip == nullptr ||
        AddWaitingAudioSource(reach, clip) == nullptr || AddContentScriptOf<KnockOverProp>(scene.GetBuild(), reach) == nullptr)
        return false;
    return scene.AddHierarchy(cone);
}

// A sign on its post (its foot at the ground) that slides along the length and back to its start
// over and over; the slope follower keeps it on the surface it passes over and leans it with it.
bool AddSlide(SceneContent& scene, int32_t number, const Fixture& fixture, CoursePieceKit& kit)
{
    GameObject& sign = scene.CreateGameObject(NumberedName(kSlideName, number).c_str(), nullptr, Vector3f(fixture.x, 0.0f, fixture.value));
    auto* slide = AddContentScriptOf<LoopingSlide>(scene.GetBuild(), sign);
    auto* follower = AddContentScriptOf<SlopeFollower>(scene.GetBuild(), sign);
    if (slide == nullptr || follower == nullptr || AddSceneryBlock("Post", &sign, kit.cube, kit.dark, Vector3f(0.0f, kPostHeight * 0.5f, 0.0f), Vector3f(0.1f, kPostHeight, 0.1f)) == nullptr ||
        AddSceneryBlock("Board", &sign, kit.cube, kit.level, Vector3f(0.0f, kPostHeight, 0.0f), kSignSize) == nullptr)
        return false;
    slide->endX = fixture.x + fixture.length;
    slide->duration = kSlideSeconds;
    slide->loops = -2;
    follower->alignToSlope = true;
    follower->followedObjects->Add(ManagedTransform(sign));
    return scene.AddHierarchy(sign);
}

// The lamp's light, off until the bike rides in; then its fader brings it up from dark. The
// scene's pool keeps spare copies of the first gallery's lamp.
bool AddTunnel(SceneContent& scene, int32_t number, const Fixture& fixture, CoursePieceKit& kit)
{
    const std::string name = NumberedName(kTunnelName, number);
    const float middle = fixture.x + fixture.length * 0.5f;
    GameObject& gallery = scene.CreateGameObject(name.c_str(), nullptr, Vector3f(middle, 0.0f, 0.0f));
    if (AddSceneryBlock("Roof", &gallery, kit.cube, kit.dark, Vector3f(0.0f, kRoofY, 0.6f), Vector3f(fixture.length, 0.3f, 4.6f)) == nullptr ||
        AddSceneryBlock("BackWall", &gallery, kit.cube, kit.level, Vector3f(0.0f, kRoofY * 0.5f, kBackWallZ + 0.4f), Vector3f(fixture.length, kRoofY, 0.3f)) == nullptr)
        return false;
    GameObject& lamp = scene.CreateGameObject(NumberedName(kLampName, number).c_str(), nullptr, Vector3f(middle, kLampY, 0.5f));
    auto* light = static_cast<Light*>(AddComponentByClassID(lamp, Light::kClassID));
    auto* fader = light != nullptr ? AddContentScriptOf<LightFader>(scene.GetBuild(), lamp) : nullptr;
    if (fader == nullptr)
        return false;
    light->GetWritableLightData().m_Type = kLightPoint;
    light->GetWritableLightData().m_Range = kLampRange;
    light->SetColor(kLampColour);
    light->SetIntensity(0.0f);
    fader->endIntensity = fixture.value;
    fader->fadeDuration = kLampFadeSeconds;
    lamp.SetActive(false);
    if (!scene.AddHierarchy(gallery) || !scene.AddHierarchy(lamp) || !AddActionZone(scene, name + "Entry", fixture.x, TriggerAction::kActivate, lamp))
        return false;
    if (number != 1)
        return true;
    GameObject& poolObject = scene.CreateGameObject(kLampPoolName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    auto* pool = AddContentScriptOf<ObjectPool>(scene.GetBuild(), poolObject);
    if (pool == nullptr)
        return false;
    pool->poolPrefabs = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(1);
    pool->poolPrefabs->SetRef(0, ManagedObject(lamp));
    pool->poolCounts = System::Array::NewOf<int32_t>(1);
    pool->poolCounts->At<int32_t>(0) = kSpareLamps;
    pool->hidePooled = true;
    return scene.AddHierarchy(poolObject);
}

// The burst's particles (still until fired) and the trigger object named for them, whose clip
// fires it as the bike rides in.
bool AddEffect(SceneContent& scene, const Fixture& fixture)
{
    const bool sparks = int32_t(fixture.value) == 1;
    Material* material = AddDustParticleMaterial(scene);
    GameObject& burst = scene.CreateGameObject(sparks ? Names::kEffectObjectA : Names::kEffectObjectB, nullptr,
                                               Vector3f(fixture.x + fixture.length * 0.5f, sparks ? 0.5f : 0.1f, 0.0f));
    burst.QueryComponent<Transform>()->SetLocalRotation(EulerToQuaternion(Vector3f(-float(M_PI) * 0.5f, 0.0f, 0.0f)));
    ParticleSystem* system = material != nullptr ? AddDustSystem(burst, sparks ? kSparks : kDust, *material) : nullptr;
    if (system == nullptr)
        return false;
    system->GetSettings().looping = false;
    system->GetSettings().playOnAwake = false;
    system->GetSettings().lengthInSec = kBurstSeconds;
    GameObject& trigger = scene.CreateGameObject(sparks ? Names::kEffectTriggerA : Names::kEffectTriggerB, nullptr, Vector3f(fixture.x, 0.0f, 0.0f));
    if (!AddEventClip(scene, trigger, "Fire") || AddContentScriptOf<EffectTrigger>(scene.GetBuild(), trigger) == nullptr)
        return false;
    return scene.AddHierarchy(burst) && scene.AddHierarchy(trigger) &&
           AddActionZone(scene, std::string(trigger.GetName()) + "Zone", fixture.x, TriggerAction::kPlayAnimation, trigger);
}

// The pad's two ends: riding over the first switches the short manual delay on, over the second
// off again.
bool AddManualPad(SceneContent& scene, int32_t number, const Fixture& fixture, CoursePieceKit& kit)
{
    const std::string name = NumberedName(kManualPadName, number);
    const char* functions[] = {"SetFlag", "ClearFlag"};
    for (int32_t end = 0; end < 2; ++end)
    {
        const float x = fixture.x + fixture.length * float(end);
        GameObject& edge = scene.CreateGameObject((name + (end == 0 ? "Start" : "End")).c_str(), nullptr, Vector3f(x, 0.0f, 0.0f));
        if (AddEventClip(scene, edge, functions[end]) == false || AddContentScriptOf<RiderFlagSwitch>(scene.GetBuild(), edge) == nullptr ||
            !scene.AddHierarchy(edge) || !AddActionZone(scene, std::string(edge.GetName()) + "Zone", x, TriggerAction::kPlayAnimation, edge))
            return false;
    }
    // The pad's stripe on the run, a hair above the ground.
    GameObject* stripe = AddSceneryBlock(name.c_str(), nullptr, kit.cube, kit.level, Vector3f(fixture.x + fixture.length * 0.5f, 0.01f, 1.4f),
                                         Vector3f(fixture.length, 0.02f, 0.8f));
    return stripe != nullptr && scene.AddHierarchy(*stripe);
}

bool AddCoastZone(SceneContent& scene, int32_t number, const Fixture& fixture)
{
    GameObject* zone = AddRunZone(scene, NumberedName(kCoastZoneName, number), fixture.x, fixture.length);
    return zone != nullptr && AddContentScriptOf<ZoneFlagTrigger>(scene.GetBuild(), *zone) != nullptr && scene.AddHierarchy(*zone);
}

bool AddContactPad(SceneContent& scene, int32_t number, const Fixture& fixture)
{
    GameObject& pad = scene.CreateGameObject(NumberedName(kContactPadName, number).c_str(), nullptr,
                                             Vector3f(fixture.x + fixture.length * 0.5f, fixture.value + kPadThickness * 0.5f, 0.0f));
    return AddTriggerZone(pad, Vector3f(fixture.length, kPadThickness, kLaneDepth)) != nullptr &&
           AddContentScriptOf<ContactSensor>(scene.GetBuild(), pad) != nullptr && AddContentScriptOf<ContactPulse>(scene.GetBuild(), pad) != nullptr &&
           scene.AddHierarchy(pad);
}

// The first crate slides from the start, leaning against its movement; the cloner sends its
// copies after it over the trip's time, so a crate is always on its way.
bool AddCrates(SceneContent& scene, int32_t number, const Fixture& fixture, CoursePieceKit& kit)
{
    const std::string name = NumberedName(kCratesName, number);
    GameObject* crate = AddSceneryBlock((name + "Crate").c_str(), nullptr, kit.cube, kit.level, Vector3f(fixture.x, kCrateSize.y * 0.5f, fixture.value), kCrateSize);
    auto* slide = crate != nullptr ? AddContentScriptOf<LoopingSlide>(scene.GetBuild(), *crate) : nullptr;
    if (slide == nullptr || AddContentScriptOf<AnimationSpeedRandomizer>(scene.GetBuild(), *crate) == nullptr ||
        AddContentScriptOf<SwayOnMove>(scene.GetBuild(), *crate) == nullptr)
        return false;
    slide->endX = fixture.x + fixture.length;
    slide->duration = kCrateSeconds;
    slide->loops = -2;
    GameObject& clonerObject = scene.CreateGameObject(name.c_str(), nullptr, Vector3f(fixture.x, 0.0f, fixture.value));
    auto* cloner = AddContentScriptOf<TimedCloner>(scene.GetBuild(), clonerObject);
    if (cloner == nullptr)
        return false;
    cloner->prefab = ManagedObject(*crate);
    cloner->cloneCount = std::max(1, int32_t(fixture.length / 6.0f));
    cloner->duration = kCrateSeconds;
    return scene.AddHierarchy(*crate) && scene.AddHierarchy(clonerObject);
}

// Past the finish: the redirect turns the bike by the value's degrees as it rides in (the run's
// plane keeps it on the run-out, losing a little speed), the way-sign swinging with it; the turn
// zone, over the length, swings the sign back to the run's heading and sends the bike on along it.
bool AddTurn(SceneContent& scene, const Fixture& fixture, CoursePieceKit& kit)
{
    GameObject& sign = scene.CreateGameObject(Names::kTurnedObject, nullptr, Vector3f(fixture.x + fixture.length * 0.5f, 0.0f, kWaySignZ));
    if (AddSceneryBlock("WayPost", &sign, kit.cube, kit.dark, Vector3f(0.0f, kWaySignY * 0.5f, 0.0f), Vector3f(0.1f, kWaySignY, 0.1f)) == nullptr ||
        AddSceneryBlock("WayBoard", &sign, kit.cube, kit.level, Vector3f(0.0f, kWaySignY, 0.0f), kWaySignSize) == nullptr)
        return false;
    GameObject* redirect = AddRunZone(scene, kRedirectName, fixture.x, kSliceLength);
    auto* redirectScript = redirect != nullptr ? AddContentScriptOf<VelocityRedirectTrigger>(scene.GetBuild(), *redirect) : nullptr;
    GameObject* turn = AddRunZone(scene, kTurnName, fixture.x + kSliceLength, kSliceLength);
    auto* turnScript = turn != nullptr ? AddContentScriptOf<TurnZone>(scene.GetBuild(), *turn) : nullptr;
    if (redirectScript == nullptr || turnScript == nullptr)
        return false;
    redirectScript->turnAngle = fixture.value;
    GameObject& heading = scene.CreateGameObject("TurnHeading", turn, Vector3f(fixture.length - kSliceLength, -kZoneCentreY, 0.0f));
    turnScript->target = ManagedTransform(heading);
    return scene.AddHierarchy(sign) && scene.AddHierarchy(*redirect) && scene.AddHierarchy(*turn);
}
}

bool AddRidingCoursePiece(SceneContent& scene, const ridingcourses::Fixture& fixture, int32_t number, CoursePieceKit& kit)
{
    using namespace ridingcoursepiecescontent;
    switch (fixture.kind)
    {
        case FixtureKind::kSteerZone: return AddSteerZone(scene, number, fixture);
        case FixtureKind::kSpeedGate: return AddSpeedGate(scene, number, fixture);
        case FixtureKind::kKnockOver: return AddKnockOver(scene, number, fixture, kit);
        case FixtureKind::kSlide: return AddSlide(scene, number, fixture, kit);
        case FixtureKind::kTunnel: return AddTunnel(scene, number, fixture, kit);
        case FixtureKind::kEffect: return AddEffect(scene, fixture);
        case FixtureKind::kManualPad: return AddManualPad(scene, number, fixture, kit);
        case FixtureKind::kCoastZone: return AddCoastZone(scene, number, fixture);
        case FixtureKind::kContactPad: return AddContactPad(scene, number, fixture);
        case FixtureKind::kCrates: return AddCrates(scene, number, fixture, kit);
        case FixtureKind::kTurn: return AddTurn(scene, fixture, kit);
        default: break;
    }
    ErrorString("A course fixture of the first four kinds is not a course piece.");
    return false;
}
