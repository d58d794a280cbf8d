// TweenSequence: tweens laid out on one timeline and played as one tween (it loops, yoyos and
// reports its completion like any other). Append places a tween after everything so far, Join
// starts one with the tween appended last, Insert places one at a time; the timeline lasts until
// its last tween ends. A tween in a sequence takes its start value when the timeline first
// reaches it, so a yoyo returns it to that value and relative changes never add up pass by pass.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/Tween/Tween.h"

class TweenSequence : public Tween
{
    VORNA_CLASS(TweenSequence, Tween)
public:
    Managed::Ref<TweenSequence> Append(Tween* tween);
    Managed::Ref<TweenSequence> Join(Tween* tween);
    Managed::Ref<TweenSequence> Insert(float atPosition, Tween* tween);
    float GetDuration() const { return duration; }

    // --- Fields ---
    Managed::Ref<System::Collections::Generic::List<Managed::Ref<Tween>>> tweens;
    Managed::Ref<System::Collections::Generic::List<float>> positions;
    float lastAppended = 0.0f;

protected:
    void Begin() override { started = true; }
    void Apply(float fraction) override;

private:
    void Place(float atPosition, Tween* tween);
};
