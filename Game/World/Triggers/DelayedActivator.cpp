/*
 * Runs a two-entry cycle kept in Armed: one trigger entry shows the target, the next schedules the
 * animators and opens the cycle again. Without a target an entry does nothing.
 */
#include "Game/World/Triggers/DelayedActivator.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

void DelayedActivator::Construct()
{
    Delay = 0.5f;
    HideAtStart = true;
}

void DelayedActivator::Start()
{
    Rearm();
}

void DelayedActivator::Rearm()
{
    Armed = false;
    if (VornaEngine::Object::OperatorBool(Target.Get()) && HideAtStart)
        Target->GetGameObject()->SetActive(false);
}

void DelayedActivator::OnTriggerEnter(VornaEngine::Collider*)
{
    if (!VornaEngine::Object::OperatorBool(Target.Get()))
        return;
    if (Armed)
    {
        // Cleared before the delay has run, so an entry during the wait takes the showing branch
        // and does not schedule a second play.
        Armed = false;
        Invoke(System::String::New(GameNames::World::kDelayedPlayMethod).Get(), Delay);
        return;
    }
    Target->GetGameObject()->SetActive(true);
    Armed = true;
}

void DelayedActivator::PlayAnimators()
{
    AnimatorA->Play();
    AnimatorB->Play();
}

VORNA_CLASS_BEGIN(DelayedActivator, "", "DelayedActivator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(Delay).Public();
    VORNA_FIELD(HideAtStart).Public();
    VORNA_FIELD(Target).Public();
    VORNA_FIELD(AnimatorA).Public();
    VORNA_FIELD(AnimatorB).Public();
    VORNA_FIELD(Armed);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(Rearm);
    // Registered under the same constant that OnTriggerEnter passes to Invoke; the two must stay
    // the same for the delayed call to find its method.
    VORNA_NAMED_METHOD(GameNames::World::kDelayedPlayMethod, PlayAnimators);
VORNA_CLASS_END
