/*
 * Start plays the whole group at once, with the spread coming from each tween's own random delay,
 * and a coroutine handles the late tween.
 */
#include "Game/World/Interface/TweenRandomizer.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "UIToolkit/Tween/UITweenBase.h"

namespace tweenrandomizer
{
constexpr float kMaxDelay = 0.2f;
constexpr float kMinDuration = 0.8f;
constexpr float kMaxDuration = 1.1f;
constexpr float kLateSeconds = 1.0f;
}

void TweenRandomizer::Start()
{
    // A null array skips the loop, but an entry in it must not be null, as it is dereferenced.
    for (int32_t i = 0; tweens && i < tweens->GetLength(); ++i)
    {
        UITweenBase& tween = *Managed::Ref<UITweenBase>(static_cast<UITweenBase*>(tweens->GetRef(i)));
        // Delay and duration are set before PlayForward so that this play uses them.
        tween.delay = VornaEngine::Random::Range(0.0f, tweenrandomizer::kMaxDelay);
        tween.duration = VornaEngine::Random::Range(tweenrandomizer::kMinDuration, tweenrandomizer::kMaxDuration);
        tween.PlayForward();
    }
    StartCoroutineFromEnumerator(Managed::AsObject(PlayLateTween().Get()));
}

Managed::Enumerator TweenRandomizer::PlayLateTween()
{
    // The wait is fixed and does not follow the group. A tween with the longest delay and duration
    // ends at 0.2 + 1.1 = 1.3 s, so the late one can start while others still run.
    co_yield VornaEngine::WaitForSeconds(tweenrandomizer::kLateSeconds);
    lateTween->PlayForward();
}

VORNA_CLASS_BEGIN(TweenRandomizer, "", "TweenRandomizer", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(tweens).Public();
    VORNA_FIELD(lateTween).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END
