/*
 * Maps the slider's value to a duration and writes it to each tween found among the children.
 */
#include "Game/UI/TweenSpeedSlider.h"

#include <algorithm>

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIProgressBar.h"

using gamerequire::Require;

float TweenSpeedSlider::DurationFor(float value)
{
    const float v = std::clamp(value, 0.0f, 1.0f);
    // Linear from 2 down to 0.5: a value of 0.5 gives 2 - 1.5 × 0.5 = 1.25 s.
    return 2.0f + (0.5f - 2.0f) * v;
}

void TweenSpeedSlider::OnValueChange()
{
    // Reads the toolkit's current progress bar, so this has to be called while a bar is reporting
    // its change.
    const float duration = DurationFor(Require(UIProgressBar::GetCurrent()).GetValue());
    // Searched again on each change, so tweens added since the last one are included.
    const Managed::Ref<System::Array> tweens = GetComponentsInChildrenDefault<UITweenBase>();
    System::Array& list = Require(tweens);
    for (int32_t i = 0; i < list.GetLength(); ++i)
        Require(static_cast<UITweenBase*>(list.GetRef(i))).duration = duration;
}

VORNA_CLASS_BEGIN(TweenSpeedSlider, "", "TweenSpeedSlider", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(DurationFor);
    VORNA_METHOD(OnValueChange);
VORNA_CLASS_END
