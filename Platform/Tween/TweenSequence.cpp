/*
 * Lays child tweens on one timeline and plays them from the single fraction the sequence itself is
 * given. Append, Join and Insert differ only in the start time they hand to Place, which records
 * the child and stretches the duration. Apply then turns the fraction back into seconds and writes
 * each child at its own eased progress. The two lists run in parallel, so one index gives both a
 * child and its start.
 */
#include "Platform/Tween/TweenSequence.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/Tween/TweenEase.h"
#include "Platform/Tween/TweenKit.h"

void TweenSequence::Place(float atPosition, Tween* tween)
{
    if (tween == nullptr)
        Managed::Raise<System::ArgumentNullException>();
    if (tween->nested || tween == this)
        Managed::Raise<System::ArgumentException>("The tween is already in a sequence");
    if (!tweens)
    {
        tweens = Managed::New<System::Collections::Generic::List<Managed::Ref<Tween>>>();
        positions = Managed::New<System::Collections::Generic::List<float>>();
    }
    tween->nested = true;
    tweens->Add(tween);
    positions->Add(atPosition);
    duration = std::max(duration, atPosition + tween->duration);
}

Managed::Ref<TweenSequence> TweenSequence::Append(Tween* tween)
{
    // Must be set before Place grows the duration. With 2 s laid out, a 1 s tween starts at 2, the
    // duration becomes 3, and a following Join also starts at 2.
    lastAppended = duration;
    Place(duration, tween);
    return this;
}

Managed::Ref<TweenSequence> TweenSequence::Join(Tween* tween)
{
    Place(lastAppended, tween);
    return this;
}

Managed::Ref<TweenSequence> TweenSequence::Insert(float atPosition, Tween* tween)
{
    Place(atPosition, tween);
    return this;
}

void TweenSequence::Apply(float fraction)
{
    if (!tweens)
        return;
    const float time = fraction * duration;
    for (int32_t i = 0; i < tweens->GetCount(); ++i)
    {
        Tween& tween = *(*tweens)[i];
        const float at = (*positions)[i];
        // Not reached yet, and nothing of it written since it was last at its start.
        if (time < at && tween.lastFraction <= 0.0f)
            continue;
        if (tween.TargetIsGone())
            continue;
        // A child placed at 1 s and lasting 2 s gets 0.5 at time 2. A zero-length child jumps from
        // 0 to 1 at its start, which avoids dividing by zero.
        const float local = tween.duration > 0.0f ? std::clamp((time - at) / tween.duration, 0.0f, 1.0f) : (time >= at ? 1.0f : 0.0f);
        if (!tween.started)
            tween.Begin();
        const float eased = TweenEase::Evaluate(tween.ease, local);
        if (eased == tween.lastFraction)
            continue;
        tween.Apply(eased);
        tween.lastFraction = eased;
    }
}

VORNA_CLASS_BEGIN(TweenSequence, "TweenKit", "Sequence", GetTweenKitAssembly, Managed::kClassPublic)
    VORNA_FIELD(tweens);
    VORNA_FIELD(positions);
    VORNA_FIELD(lastAppended);
    VORNA_METHOD(Append);
    VORNA_METHOD(Join);
    VORNA_METHOD(Insert);
    VORNA_METHOD(GetDuration);
VORNA_CLASS_END
