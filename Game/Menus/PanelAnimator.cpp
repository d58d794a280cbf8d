/*
 * Play restarts both tweens together, and PlayFor first records the entry the replay is for.
 */
#include "Game/Menus/PanelAnimator.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Tween/UITweenBase.h"

void PanelAnimator::PlayFor(VornaEngine::GameObject* entry)
{
    target = entry;
    Play();
}

void PanelAnimator::Play()
{
    for (const Managed::Ref<UITweenBase>& tween : {tweenA, tweenB})
    {
        UITweenBase& replayed = gamerequire::Require(tween);
        // The reset comes first so that a tween already at its end, or still halfway, runs its
        // full course again rather than continuing from where it stands.
        replayed.ResetToStart();
        replayed.PlayForward();
    }
}

VORNA_CLASS_BEGIN(PanelAnimator, "", "PanelAnimator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(tweenA).Public();
    VORNA_FIELD(tweenB).Public();
    VORNA_FIELD(target);
    VORNA_METHOD(PlayFor);
    VORNA_METHOD(Play);
VORNA_CLASS_END
