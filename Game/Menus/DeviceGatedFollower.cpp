/*
 * Keeps an object at a height above one of two scene targets, chosen on each frame by whether the
 * rider is halted. Start finds the rider, the light and the targets and sets active from the
 * device generation; the other methods do nothing while active is false.
 */
#include "Game/Menus/DeviceGatedFollower.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/iOS/Device.h"

using gamerequire::Require;

void DeviceGatedFollower::Start()
{
    rider = Require(gamefind::FindObject(GameNames::Rider::kRiderObject)).GetComponent<RiderController>();
    gatedLight = GetComponent<VornaEngine::Light>();
    // The pair of names is chosen once, so changing alternateTargets after Start does not change
    // the targets.
    const GameNames::Settings::TargetPair& names =
        alternateTargets ? GameNames::Settings::kAlternateFollowTargets : GameNames::Settings::kFollowTargets;
    targetA = gamefind::FindObject(names.free);
    targetB = gamefind::FindObject(names.halted);
    const int32_t generation = VornaEngine::iOS::Device::GetGeneration();
    active = generation != 8 && generation != 9;
    if (!active)
        Require(gatedLight).SetEnabled(false);
}

// The active flag is false until Start has set it, so an enable before then does not touch the
// light, which Start has yet to find.
void DeviceGatedFollower::OnEnable()
{
    if (active && !Require(gatedLight).GetEnabled())
        gatedLight->SetEnabled(true);
}

void DeviceGatedFollower::OnDisable()
{
    if (active && Require(gatedLight).GetEnabled())
        gatedLight->SetEnabled(false);
}

void DeviceGatedFollower::Update()
{
    if (!active)
        return;
    // Read on each frame with no easing, so the object jumps to the other target when the rider
    // halts or moves on.
    const Managed::Ref<VornaEngine::GameObject>& target = Require(rider).get_IsHalted() ? targetB : targetA;
    const VornaEngine::Vector3 place = gamefind::TransformOf(target).GetPosition();
    // The offset applies to y only: a target at height 2 with an offset of 1.5 puts the object at
    // 3.5.
    GetTransform()->SetPosition(VornaEngine::Vector3::Construct(place.x, place.y + heightOffset, place.z));
}

VORNA_CLASS_BEGIN(DeviceGatedFollower, "", "DeviceGatedFollower", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(targetA);
    VORNA_FIELD(targetB);
    VORNA_FIELD(heightOffset).Public();
    VORNA_FIELD(alternateTargets).Public();
    VORNA_FIELD(gatedLight);
    VORNA_FIELD(active);
    VORNA_FIELD(rider);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(Update);
VORNA_CLASS_END
