// UITweenBase: the clock side of every toolkit tween. A linear factor runs from 0 to 1 (or
// back) over duration seconds after a delay, on the unscaled clock by default so menus move
// while the game is paused; one of three styles decides what happens at the ends, an easing
// and an optional curve shape the factor, and a Once tween's finish fires its callback list
// and a message by name while current names it. Concrete tweens only write the eased factor's
// value into their target (OnUpdate). The play direction is the sign of the rate.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Internal/EventDelegate.h"

// Shared with the other players of the toolkit (active animations, play triggers).
enum PlayDirection : int32_t
{
    Reverse = -1,
    Toggle = 0,
    Forward = 1,
};

// The event that starts a player: two-way triggers play forward on the first half (in, press,
// on, select) and backward on the second.
namespace PlayTrigger
{
enum Value : int32_t
{
    Click = 0,
    Hover = 1,
    Press = 2,
    HoverIn = 3,
    HoverOut = 4,
    PressDown = 5,
    PressUp = 6,
    ToggleChanged = 7,
    ToggledOn = 8,
    ToggledOff = 9,
    DoubleClick = 10,
    Select = 11,
    SelectOn = 12,
    SelectOff = 13,
};
}

class UITweenBase : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UITweenBase, VornaEngine::GameBehaviour)
public:
    enum Style : int32_t
    {
        Once = 0,
        Loop = 1,
        PingPong = 2,
    };
    enum Easing : int32_t
    {
        Linear = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        BounceIn = 4,
        BounceOut = 5,
    };

    // The default curve and an empty finish list.
    void Construct();

    // Follows duration changes: 1 / duration (1000 at 0 or below) with the old sign.
    float GetAmountPerDelta();
    float GetTweenFactor() const { return factor; }
    void SetTweenFactor(float value);
    int32_t GetDirection() { return GetAmountPerDelta() < 0.0f ? Reverse : Forward; }

    // Sets the direction, enables the tween and steps it once at once.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void PlayObsolete() { Play(true); }
    // Reverses a tween that has moved off its start; plays a fresh one forward.
    void Toggle();
    void ResetToStart();
    void Sample(float value, bool finished);
    static float Bounce(float x);

    void SetFinishedCallback(EventDelegate::Handler* callback) { EventDelegate::SetOnList(onFinished.Get(), callback); }
    void SetFinishedCallbackEntry(EventDelegate* entry) { EventDelegate::SetEntryOnList(onFinished.Get(), entry); }
    void AddFinishedCallback(EventDelegate::Handler* callback) { EventDelegate::Add(onFinished.Get(), callback); }
    void AddFinishedCallbackEntry(EventDelegate* entry) { EventDelegate::AddEntry(onFinished.Get(), entry); }
    // From the list and, during a finish, from the list being fired.
    void RemoveFinishedCallback(EventDelegate* entry);

    // The object's tween of the class in group 0 (added when there is none), reset to a fresh
    // Once run of the duration and enabled; null (error logged) when none can be added.
    // The end of a concrete Begin: a duration of 0 or less applies the end value at once, as
    // finished, and disables the tween (no finish callbacks run).
    void EndAtOnceIfInstant(float length);
    static Managed::Ref<UITweenBase> BeginOfClass(VornaEngine::GameObject* gameObject, float duration, const Managed::Class& klass);
    template<class T>
    static Managed::Ref<T> Begin(VornaEngine::GameObject* gameObject, float duration)
    {
        Managed::Ref<UITweenBase> tween = BeginOfClass(gameObject, duration, T::StaticClass());
        return Managed::Ref<T>(static_cast<T*>(tween.Get()));
    }

    void Start() { Update(); }
    void Update();
    void OnDisable() { started = false; }
    // The editor's reset-to-defaults message.
    void Reset();

    virtual void OnUpdate(float value, bool finished) = 0;
    virtual void SetFromCurrent() {}
    virtual void SetToCurrent() {}

    static UITweenBase* GetCurrent() { return s_Current.Get(); }

    int32_t easing = Linear;
    int32_t style = Once;
    Managed::Ref<VornaEngine::AnimationCurve> curve;
    bool ignoreTimeScale = true;
    float delay = 0.0f;
    float duration = 1.0f;
    bool steepEasing = false;
    int32_t tweenGroup = 0;
    Managed::Ref<EventDelegate::List> onFinished;
    Managed::Ref<VornaEngine::GameObject> finishReceiver;
    Managed::Ref<System::String> finishMessage;
    bool started = false;
    float startTime = 0.0f;
    float lastDuration = 0.0f;
    float amountPerDelta = 1000.0f;
    float factor = 0.0f;
    Managed::Ref<EventDelegate::List> finishingList;

protected:
    // The transform tweens keep in their cachedTransform field, refilled when lost; unheld, for
    // the tween's own reads and writes, which use it only while the field holds it.
    VornaEngine::Transform* CachedTransformIn(Managed::Ref<VornaEngine::Transform>& cache)
    {
        if (!VornaEngine::Object::OperatorBool(cache.Get()))
            cache = GetTransform();
        return cache.Get();
    }

private:
    void Finish();
    static Managed::Ref<VornaEngine::AnimationCurve> MakeDefaultCurve();
    static Managed::Ref<UITweenBase> s_Current;
};
