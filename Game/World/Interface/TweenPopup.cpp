/*
 * Trigger plays the tween forward and leaves the closing to a coroutine, with Busy covering the
 * whole cycle. Start must have found the child's tween before the first Trigger.
 */
#include "Game/World/Interface/TweenPopup.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/Tween/UITweenBase.h"

namespace TweenPopupTiming
{
constexpr float kShownSeconds = 2.0f;
// Busy clears after this time whether or not the tween has finished, so it should be no shorter
// than the reverse play.
constexpr float kClosingSeconds = 0.6f;
}

void TweenPopup::Start()
{
    tween = GetTransform()->Find(System::String::New(GameNames::World::kPopupTweenChild).Get())->GetComponent<UITweenBase>();
}

void TweenPopup::OnTriggerEnter(VornaEngine::Collider*)
{
    Trigger();
}

void TweenPopup::Trigger()
{
    if (Busy)
        return;
    tween->SetEnabled(true);
    tween->PlayForward();
    StartCoroutineFromEnumerator(Managed::AsObject(HoldThenClose().Get()));
    Busy = true;
}

Managed::Enumerator TweenPopup::HoldThenClose()
{
    // The wait counts from the start of the opening. A trigger at 10.0 s starts closing at 12.0 s
    // and can fire again from 12.6 s.
    co_yield VornaEngine::WaitForSeconds(TweenPopupTiming::kShownSeconds);
    tween->PlayReverse();
    co_yield VornaEngine::WaitForSeconds(TweenPopupTiming::kClosingSeconds);
    Busy = false;
}

VORNA_CLASS_BEGIN(TweenPopup, "", "TweenPopup", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(tween);
    VORNA_FIELD(Busy);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(Trigger);
VORNA_CLASS_END
