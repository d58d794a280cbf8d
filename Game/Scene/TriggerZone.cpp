/*
 * Gives the rider a new state when an armed zone is hit at speed. Update watches the rider and
 * starts ArmAfterDelay, which sets s_Armed after a pause; OnCollisionEnter then uses that up. Both
 * flags are static, so whichever zone starts the delay arms the others too, while each zone keeps
 * its own references from Start.
 */
#include "Game/Scene/TriggerZone.h"

#include <cstring>

#include "Game/Effects/DeviceObjectSwitch.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collision.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

bool TriggerZone::s_Armed = false;
// Means that a delay has been started; it stays set after the delay has ended.
bool TriggerZone::s_Arming = false;

void TriggerZone::Start()
{
    Managed::Ref<VornaEngine::GameObject> riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    rider = Require(riderObject).GetComponent<RiderController>();
    objectSwitch = riderObject->GetComponent<DeviceObjectSwitch>();
    body = Require(gamefind::FindObject(SceneNames::kBikeBodyObject)).GetComponent<VornaEngine::Rigidbody>();
}

void TriggerZone::Update()
{
    RiderController& state = Require(rider);
    if (state.get_IsHalted() && !s_Armed && !s_Arming)
    {
        // Set before the routine starts, so another zone's Update in the same frame does not start
        // a second delay.
        s_Arming = true;
        StartCoroutineByName(System::String::New(SceneNames::kArmRoutine).Get());
        return;
    }
    if (!state.get_IsRiding() && s_Arming)
        s_Armed = s_Arming = false;
}

Managed::Enumerator TriggerZone::ArmAfterDelay()
{
    co_yield VornaEngine::WaitForSeconds(kArmDelay);
    s_Armed = true;
}

void TriggerZone::OnCollisionEnter(VornaEngine::Collision* collision)
{
    const core::string name = System::String::ToUTF8(GetName().Get());
    // Zones with other names ignore hits but still take part in arming through Update.
    if (name != SceneNames::kZoneNameA && name != SceneNames::kZoneNameB)
        return;
    if (!s_Armed || Require(Require(collision).GetGameObject()).GetLayer() == kIgnoredLayer)
        return;
    // The comparison is strict and covers all three axes: (6, -4, 0) has a magnitude of about 7.2
    // and passes, while exactly 7 does not.
    if (!(Require(body).GetVelocity().GetMagnitude() > kMinSpeed))
        return;
    RiderController& state = Require(rider);
    state.set_StateFlag59(0);
    state.set_StateFlag58(kZoneState);
    state.set_ZonePosition(Require(GetTransform()).GetPosition());
    // Called after the rider's flags and position are written, so whatever it reads of them is
    // already new.
    Require(objectSwitch).Refresh();
    // s_Arming stays set, so Update starts no new delay until the rider has stopped riding and
    // both flags are cleared.
    s_Armed = false;
}

VORNA_CLASS_BEGIN(TriggerZone, "", "TriggerZone", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(objectSwitch);
    VORNA_FIELD(body);
    // Statics are registered by address, unlike the per-object fields above.
    c.Static("armed", &s_Armed);
    c.Static("arming", &s_Arming);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnCollisionEnter);
    VORNA_NAMED_METHOD(SceneNames::kArmRoutine, ArmAfterDelay);
VORNA_CLASS_END
