/*
 * Turns trigger messages into flags on the rider that Start finds by name, whatever collider
 * caused them.
 */
#include "Game/Scene/ZoneFlagTrigger.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

using gamerequire::Require;

void ZoneFlagTrigger::Start()
{
    rider = Require(gamefind::FindObject(GameNames::Rider::kRiderObject)).GetComponent<RiderController>();
}

void ZoneFlagTrigger::Enter(VornaEngine::Collider*)
{
    Require(rider).set_InZoneC(true);
}

void ZoneFlagTrigger::Exit(VornaEngine::Collider*)
{
    // The three flags change together, and a repeated exit writes the same values again.
    RiderController& state = Require(rider);
    state.set_InZoneC(false);
    state.set_StateFlag49(true);
    state.set_StateFlag48(false);
}

VORNA_CLASS_BEGIN(ZoneFlagTrigger, "", "ZoneFlagTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_METHOD(Start);
    // The handlers' own names differ from the trigger messages, so each is registered under the
    // name of its message.
    VORNA_NAMED_METHOD("OnTriggerEnter", Enter);
    VORNA_NAMED_METHOD("OnTriggerExit", Exit);
VORNA_CLASS_END
