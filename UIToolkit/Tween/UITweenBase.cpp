/*
 * Advances a factor by signed steps and turns it into calls of a concrete tween's OnUpdate. Update
 * handles the delay, the step and the behaviour at the ends, then goes to Sample, or to Finish
 * when a Once run is over; Sample applies easing and curve. The sign of amountPerDelta is the
 * direction, so code that changes the rate has to keep or set that sign on purpose. BeginOfClass
 * finds or adds a tween and resets it; concrete Begin methods then fill in the ends.
 */
#include "UIToolkit/Tween/UITweenBase.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"

using Managed::Ref;
using VornaEngine::Mathf;

// Names the tween whose finish callbacks are running; Finish sets it and puts the earlier one
// back.
Ref<UITweenBase> UITweenBase::s_Current;

namespace UITweenBaseDetail
{
// As 32-bit floats, so the easings match bit for bit.
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
}

// Both inner slopes are 1 between (0, 0) and (1, 1), so the curve is a straight line and leaves
// the easing unchanged: 0.25 gives 0.25. Each call builds a new curve, so editing one tween's
// curve does not alter another's.
Ref<VornaEngine::AnimationCurve> UITweenBase::MakeDefaultCurve()
{
    Ref<System::Array> keys = System::Array::NewOf<VornaEngine::Keyframe>(2);
    keys->At<VornaEngine::Keyframe>(0) = VornaEngine::Keyframe::ConstructWithSlopes(0.0f, 0.0f, 0.0f, 1.0f);
    keys->At<VornaEngine::Keyframe>(1) = VornaEngine::Keyframe::ConstructWithSlopes(1.0f, 1.0f, 1.0f, 0.0f);
    Ref<VornaEngine::AnimationCurve> made = Managed::New<VornaEngine::AnimationCurve>();
    made->ConstructWithKeys(keys.Get());
    return made;
}

void UITweenBase::Construct()
{
    curve = MakeDefaultCurve();
    onFinished = Managed::New<EventDelegate::List>();
}

float UITweenBase::GetAmountPerDelta()
{
    // Recomputes only when duration has changed since the last call. A reversed tween given a
    // duration of 0.5 gets 1 / 0.5 = 2 with the old sign, so -2. At first lastDuration is 0, so a
    // duration of 0 keeps the initial rate of 1000.
    if (duration != lastDuration)
    {
        lastDuration = duration;
        const float rate = std::fabs(duration > 0.0f ? 1.0f / duration : 1000.0f);
        amountPerDelta = rate * Mathf::SignOf(amountPerDelta);
    }
    return amountPerDelta;
}

void UITweenBase::SetTweenFactor(float value)
{
    // Stores the factor without sampling; the target changes at the next sample.
    factor = Mathf::ClampToUnit(value);
}

void UITweenBase::Play(bool forward)
{
    // The magnitude is taken first, so playing twice in the same direction does not flip it.
    amountPerDelta = std::fabs(GetAmountPerDelta());
    if (!forward)
        amountPerDelta = -amountPerDelta;
    SetEnabled(true);
    Update();
}

void UITweenBase::Toggle()
{
    // A run finished forward rests at factor 1 and turns back; one finished in reverse rests at 0
    // and goes forward. Unlike Play, this takes no step of its own.
    amountPerDelta = factor > 0.0f ? -GetAmountPerDelta() : std::fabs(GetAmountPerDelta());
    SetEnabled(true);
}

void UITweenBase::ResetToStart()
{
    // The next Update counts the delay again. A reversed tween starts from factor 1, so that is
    // the value sampled for it.
    started = false;
    factor = GetAmountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(factor, false);
}

void UITweenBase::Reset()
{
    // Once running, a tween keeps its ends; before that both are set to the target's current
    // value.
    if (started)
        return;
    SetFromCurrent();
    SetToCurrent();
}

void UITweenBase::Update()
{
    float delta = ignoreTimeScale ? UnscaledClock::GetDeltaTime() : VornaEngine::Time::GetDeltaTime();
    const float time = ignoreTimeScale ? UnscaledClock::GetTime() : VornaEngine::Time::GetTime();
    if (!started)
    {
        // The first step fixes the start time and drops its frame delta, so time from before the
        // start does not move the factor.
        started = true;
        startTime = time + delay;
        delta = 0.0f;
    }
    // During the delay nothing is sampled and the target keeps its value.
    if (time < startTime)
        return;
    factor += delta * GetAmountPerDelta();
    if (style == Loop)
    {
        // Keeps the overshoot, so the loop's pace stays even: 1.25 goes on at 0.25.
        if (factor > 1.0f)
            factor -= std::floor(factor);
    }
    else if (style == PingPong)
    {
        if (factor > 1.0f)
        {
            // Reflects the overshoot and turns round: 1.25 becomes 0.75 with the rate negated.
            // Below 0, -0.25 becomes 0.25 in the same way.
            factor = 1.0f - (factor - std::floor(factor));
            amountPerDelta = -amountPerDelta;
        }
        else if (factor < 0.0f)
        {
            factor = -factor;
            factor -= std::floor(factor);
            amountPerDelta = -amountPerDelta;
        }
    }
    // The comparisons are strict: a factor of exactly 1 is sampled as unfinished, and the run
    // finishes on the next step that passes it.
    if (style == Once && (duration == 0.0f || factor > 1.0f || factor < 0.0f))
        Finish();
    else
        Sample(factor, false);
}

void UITweenBase::Finish()
{
    // A tween of no length ends at the end of its direction, also on a first step of delta 0.
    if (duration == 0.0f)
        factor = GetAmountPerDelta() < 0.0f ? 0.0f : 1.0f;
    // The last step usually overshoots; clamping 1.03 to 1 lands the target exactly on its end.
    factor = Mathf::ClampToUnit(factor);
    Sample(factor, true);
    // Disabled before the callbacks run, so a callback that plays this tween again leaves it
    // enabled.
    SetEnabled(false);
    // A finish reached from this tween's own callbacks stops here, before the lists are touched
    // again.
    if (s_Current.Get() == this)
        return;
    // A callback may finish another tween, so the earlier current is kept for restoring. The
    // second reference holds this tween while callbacks run.
    Ref<UITweenBase> previous = s_Current;
    Ref<UITweenBase> keep(this);
    s_Current = this;
    if (onFinished)
    {
        // The list is swapped for an empty one before firing, so callbacks added meanwhile wait
        // for the next finish. Afterwards the entries that are not one-shot are put back.
        finishingList = onFinished;
        onFinished = Managed::New<EventDelegate::List>();
        EventDelegate::InvokeAll(finishingList.Get());
        for (int32_t i = 0; i < finishingList->GetCount(); ++i)
            if (EventDelegate* entry = (*finishingList)[i].Get(); entry != nullptr && !entry->oneShot)
                EventDelegate::AddEntryWithMode(onFinished.Get(), entry, false);
        finishingList = nullptr;
    }
    if (VornaEngine::Object::OperatorBool(finishReceiver.Get()) && finishMessage && finishMessage->GetLength() > 0)
        finishReceiver->SendMessage(finishMessage.Get(), this, VornaEngine::kSendMessageDontRequireReceiver);
    s_Current = previous;
}

void UITweenBase::Sample(float value, bool finished)
{
    using namespace UITweenBaseDetail;
    // The input is clamped but the result is not: a curve may hand OnUpdate a value outside 0 to
    // 1.
    float v = Mathf::ClampToUnit(value);
    switch (easing)
    {
    case EaseIn:
        // At 0.5 this gives 1 - 0.707 = 0.293, and the steep form squares it to about 0.086.
        // EaseOut mirrors it: 0.707, or 0.914 when steep.
        v = std::sin((1.0f - v) * -kHalfPi) + 1.0f;
        if (steepEasing)
            v = v * v;
        break;
    case EaseOut:
        v = std::sin(v * kHalfPi);
        if (steepEasing)
            v = 1.0f - (1.0f - v) * (1.0f - v);
        break;
    case EaseInOut:
        if (steepEasing)
        {
            // Measures from the middle so that both halves mirror each other: 0.25 gives c = -0.5,
            // e = 0.5 and a result of 0.125, while 0.75 gives 0.875.
            const float c = v * 2.0f - 1.0f;
            const float sign = c >= 0.0f ? 1.0f : -1.0f;
            const float e = 1.0f - std::fabs(c);
            v = sign * (1.0f - e * e) * 0.5f + 0.5f;
        }
        else
            v = v - std::sin(v * kTwoPi) / kTwoPi;
        break;
    case BounceIn:
        v = Bounce(v);
        break;
    case BounceOut:
        // Runs Bounce backwards, which puts the small arcs at the start: 0.5 gives 1 - 0.766 =
        // 0.234.
        v = 1.0f - Bounce(1.0f - v);
        break;
    default:
        break;
    }
    if (curve)
        v = curve->Evaluate(v);
    OnUpdate(v, finished);
}

float UITweenBase::Bounce(float x)
{
    // Four parabolas of equal steepness, meeting at about 1. The later ones are shifted to their
    // own centres and bottom out at 0.75, 0.9375 and 0.984375; x = 1 gives 1.
    if (x < 0.363636f)
        return 7.5625f * x * x;
    if (x < 0.727272f)
    {
        x -= 0.545454f;
        return 7.5625f * x * x + 0.75f;
    }
    if (x < 0.90909f)
    {
        x -= 0.818181f;
        return 7.5625f * x * x + 0.9375f;
    }
    x -= 0.9545454f;
    return 7.5625f * x * x + 0.984375f;
}

void UITweenBase::RemoveFinishedCallback(EventDelegate* entry)
{
    if (onFinished)
        EventDelegate::RemoveEntry(onFinished.Get(), entry);
    // During a finish the entry may sit in the list being fired; left there, Finish would put it
    // back into onFinished.
    if (finishingList)
        EventDelegate::RemoveEntry(finishingList.Get(), entry);
}

void UITweenBase::EndAtOnceIfInstant(float length)
{
    if (length > 0.0f)
        return;
    // Samples directly instead of going through Finish, and leaves factor as it was.
    Sample(1.0f, true);
    SetEnabled(false);
}

Ref<UITweenBase> UITweenBase::BeginOfClass(VornaEngine::GameObject* gameObject, float duration, const Managed::Class& klass)
{
    System::Type* type = klass.GetTypeObject();
    Ref<UITweenBase> tween = Managed::As<UITweenBase>(gameObject->GetComponentByType(type).Get());
    // The single lookup may return a tween of another group. That one is left alone, and the
    // object's other tweens of the class are searched for one in group 0.
    if (tween && tween->tweenGroup != 0)
    {
        tween = nullptr;
        Ref<System::Array> all = gameObject->GetComponentsOfType(type);
        for (int32_t i = 0; i < all->GetLength() && !tween; ++i)
            if (UITweenBase* candidate = Managed::As<UITweenBase>(all->GetRef(i)); candidate != nullptr && candidate->tweenGroup == 0)
                tween = candidate;
    }
    if (!tween)
    {
        tween = Managed::As<UITweenBase>(gameObject->AddComponentByType(type).Get());
        if (!tween)
        {
            const core::string text = XeloToolkitTexts::kTweenBeginFailed + core::string(klass.GetName()) + XeloToolkitTexts::kTweenBeginFailedOn +
                                      System::String::ToUTF8(XeloTools::GetHierarchy(gameObject).Get());
            VornaEngine::Debug::LogErrorMessageWithContext(System::String::New(text).Get(), gameObject);
            return nullptr;
        }
    }
    // A reused tween keeps what is not reset here, such as its delay, easing, time-scale choice
    // and onFinished list.
    tween->started = false;
    tween->duration = duration;
    tween->factor = 0.0f;
    // Follows the assignment of duration, so the rate is the new one, made positive to play
    // forward.
    tween->amountPerDelta = std::fabs(tween->GetAmountPerDelta());
    tween->style = Once;
    tween->curve = MakeDefaultCurve();
    tween->finishReceiver = nullptr;
    tween->finishMessage = nullptr;
    tween->SetEnabled(true);
    return tween;
}

VORNA_CLASS_BEGIN(UITweenBase, "", "UITweenBase", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_FIELD(easing).Public();
    VORNA_FIELD(style).Public();
    VORNA_FIELD(curve).Public();
    VORNA_FIELD(ignoreTimeScale).Public();
    VORNA_FIELD(delay).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(steepEasing).Public();
    VORNA_FIELD(tweenGroup).Public();
    VORNA_FIELD(onFinished).Public();
    VORNA_FIELD(finishReceiver).Public();
    VORNA_FIELD(finishMessage).Public();
    VORNA_FIELD(started);
    VORNA_FIELD(startTime);
    VORNA_FIELD(lastDuration);
    VORNA_FIELD(amountPerDelta);
    VORNA_FIELD(factor);
    // Filled only while Finish fires its callbacks, so there is nothing to store.
    VORNA_FIELD(finishingList).Flags(Managed::kFieldNotSerialized);
    c.Static("current", &s_Current);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_amountPerDelta", GetAmountPerDelta);
    VORNA_NAMED_METHOD("get_tweenFactor", GetTweenFactor);
    VORNA_NAMED_METHOD("set_tweenFactor", SetTweenFactor);
    VORNA_NAMED_METHOD("get_direction", GetDirection);
    VORNA_METHOD(Reset);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(Sample);
    VORNA_METHOD(Finish).Private();
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(Play);
    // Shares its managed name with the Play above and differs by taking no argument; it plays
    // forward.
    VORNA_NAMED_METHOD("Play", PlayObsolete).Attribute<System::ObsoleteAttribute>("Use PlayForward() instead");
    VORNA_METHOD(PlayForward);
    VORNA_METHOD(PlayReverse);
    VORNA_METHOD(Toggle);
    VORNA_METHOD(ResetToStart);
    VORNA_METHOD(Bounce);
    VORNA_METHOD(SetFinishedCallback);
    VORNA_NAMED_METHOD("SetFinishedCallback", SetFinishedCallbackEntry);
    VORNA_METHOD(AddFinishedCallback);
    VORNA_NAMED_METHOD("AddFinishedCallback", AddFinishedCallbackEntry);
    VORNA_METHOD(RemoveFinishedCallback);
    c.AbstractMethod<void(float, bool)>("OnUpdate");
    VORNA_METHOD(SetFromCurrent).Virtual();
    VORNA_METHOD(SetToCurrent).Virtual();
VORNA_CLASS_END
