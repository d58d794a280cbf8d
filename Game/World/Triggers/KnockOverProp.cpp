/*
 * Reacts to a trigger entry with a physical push, a challenge report and a sound, and uses
 * triggered to let this happen once between resets. Start collects the four components that the
 * other methods use without checking.
 */
#include "Game/World/Triggers/KnockOverProp.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

void KnockOverProp::Start()
{
    Managed::Ref<VornaEngine::GameObject> riderObject =
        VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
    rider = riderObject->GetComponent<RiderController>();
    challenges = riderObject->GetComponent<ChallengeManager>();
    // The body is taken from the direct parent, so this trigger must sit one level below the
    // object that carries the Rigidbody.
    body = GetTransform()->GetParent()->GetGameObject()->GetComponent<VornaEngine::Rigidbody>();
    hitSound = GetComponent<VornaEngine::AudioSource>();
}

void KnockOverProp::OnTriggerEnter(VornaEngine::Collider*)
{
    // An entry refused because of the rider's state leaves triggered clear, so a later entry can
    // still count.
    if (triggered || rider->get_IsHalted() || !rider->get_IsRiding() || rider->get_StateFlag07())
        return;
    triggered = true;
    // The push is a fixed 30 in x, whatever side the rider comes from.
    body->AddForceComponents(kPushForce, 0.0f, 0.0f);
    challenges->Arm();
    hitSound->PlayNoDelay();
}

void KnockOverProp::ResetProp()
{
    triggered = false;
    body->Sleep();
    // Only the rotation is restored; the position is left alone.
    body->GetTransform()->SetRotation(VornaEngine::Quaternion::EulerFromAngles(0.0f, 0.0f, 0.0f));
}

VORNA_CLASS_BEGIN(KnockOverProp, "", "KnockOverProp", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(body);
    VORNA_FIELD(challenges);
    VORNA_FIELD(hitSound);
    VORNA_FIELD(triggered);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(ResetProp);
VORNA_CLASS_END
