/*
 * Tracks one pass through a volume with two flags: inside follows the trigger messages, while
 * armed records that nothing has been touched since entry. Start fetches the rider's components
 * that the other methods rely on.
 */
#include "Game/World/Triggers/ChallengeZone.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

void ChallengeZone::Start()
{
    Managed::Ref<VornaEngine::GameObject> riderObject =
        VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
    rider = riderObject->GetComponent<RiderController>();
    challenges = riderObject->GetComponent<ChallengeManager>();
}

void ChallengeZone::Enter()
{
    armed = true;
    challenges->SetZoneIndex(zoneCode);
    inside = true;
}

void ChallengeZone::Exit()
{
    inside = false;
    // EnterZone is called on the way out, and only if no Check cleared armed during the pass.
    if (armed)
        challenges->EnterZone();
}

void ChallengeZone::Check()
{
    // Once disarmed, later steps stop here, so the zone index is cleared once per failed pass;
    // only a new Enter arms it again.
    if (!inside || !armed)
        return;
    // Each contact flag is set while its sensor touches nothing.
    if (rider->get_Contact1() && rider->get_Contact2() && rider->get_Contact3() && rider->get_Contact4())
        return;
    armed = false;
    challenges->ClearZoneIndex();
}

VORNA_CLASS_BEGIN(ChallengeZone, "", "ChallengeZone", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(challenges);
    VORNA_FIELD(armed);
    VORNA_FIELD(zoneCode).Public();
    VORNA_FIELD(inside);
    VORNA_METHOD(Start);
    VORNA_METHOD(Enter);
    VORNA_METHOD(Exit);
    VORNA_METHOD(Check);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(OnTriggerExit);
    VORNA_METHOD(FixedUpdate);
VORNA_CLASS_END
