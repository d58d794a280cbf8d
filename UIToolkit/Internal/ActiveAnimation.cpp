/*
 * Drives one legacy animation or animator by hand and reports when it reaches the end it was
 * heading for. Play and PlayOnAnimator make sure the object may play, get or add the player
 * component on it, and hand over to PlayClip, which sets direction and start time and enables the
 * component. Update then advances the time by the unscaled delta until nothing runs any more and
 * calls Finish. lastDirection decides which end counts as the finish, and notifyPending keeps one
 * start from being reported twice. The static current names the reporting player while its
 * callbacks run.
 */
#include "UIToolkit/Internal/ActiveAnimation.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"

using Managed::Ref;
using System::String;
using VornaEngine::AnimationState;
using VornaEngine::Object;

Ref<ActiveAnimation> ActiveAnimation::current;

namespace
{
bool ActiveNameEmpty(const String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

// Null and zero-length names count as the same name, so a null state name matches the empty
// clipName set by Construct.
bool ActiveSameName(const String* a, const String* b)
{
    if (ActiveNameEmpty(a) || ActiveNameEmpty(b))
        return ActiveNameEmpty(a) && ActiveNameEmpty(b);
    return a->Equals(b);
}

// Activates an inactive object for a start that asks for it (and has its panels rebuilt);
// false when the start is to be skipped.
bool ActiveReadyToPlay(VornaEngine::GameObject& gameObject, int32_t enableCondition)
{
    if (XeloTools::GetActive(&gameObject))
        return true;
    if (enableCondition != ActiveAnimation::ActivateThenPlay)
        return false;
    XeloTools::SetActive(&gameObject, true);
    Ref<System::Array> panels = gameObject.GetTransform()->GetComponentsInChildrenDefault<UIPanel>();
    if (panels && panels->GetLength() > 0)
        UIPanel::ForceRebuild();
    return true;
}
}

void ActiveAnimation::Construct()
{
    // Play and PlayOnAnimator clear this list without checking it, so it must exist from
    // construction on.
    onFinished = Managed::New<EventDelegate::List>();
    clipName = String::New("");
}

bool ActiveAnimation::Matches(AnimationState& state, String* clip) const
{
    return ActiveNameEmpty(clip) || ActiveSameName(state.GetName().Get(), clip);
}

// Clamping turns an overshoot such as 1.3 into exactly 1, which is what lets GetIsPlaying compare
// with the end values directly. The animator must be set.
float ActiveAnimation::GetPlaybackTime()
{
    return VornaEngine::Mathf::ClampToUnit(animator->GetCurrentAnimatorStateInfo(0).GetNormalizedTime());
}

bool ActiveAnimation::GetIsPlaying()
{
    if (!Object::OperatorBool(animation.Get()))
    {
        if (!Object::OperatorBool(animator.Get()))
            return false;
        const float time = GetPlaybackTime();
        return lastDirection == Reverse ? time != 0.0f : time != 1.0f;
    }
    for (int32_t i = 0; i < animation->GetStateCount(); ++i)
    {
        Ref<AnimationState> state = animation->GetStateAtIndex(i);
        if (!animation->IsPlaying(state->GetName().Get()))
            continue;
        // Forward runs until the length and Reverse until 0. With Toggle, the value before the
        // first start, there is no known end, so a state the animation calls playing counts as
        // running.
        if (lastDirection == Forward ? state->GetTime() < state->GetLength()
                                     : (lastDirection != Reverse || state->GetTime() > 0.0f))
            return true;
    }
    return false;
}

// Moves the time only; nothing is reported from here. If the component is still enabled, the next
// Update with a nonzero delta finds the end reached and calls Finish.
void ActiveAnimation::JumpToEnd()
{
    if (Object::OperatorBool(animation.Get()))
    {
        if (lastDirection == Toggle)
            return;
        for (int32_t i = 0; i < animation->GetStateCount(); ++i)
        {
            Ref<AnimationState> state = animation->GetStateAtIndex(i);
            state->SetTime(lastDirection == Reverse ? 0.0f : state->GetLength());
        }
        // Setting the times does not pose the object by itself; sampling applies them at once.
        animation->Sample();
    }
    else if (Object::OperatorBool(animator.Get()))
        animator->PlayByStateName(clipName.Get(), 0, lastDirection == Forward ? 1.0f : 0.0f);
}

void ActiveAnimation::JumpToStart()
{
    if (Object::OperatorBool(animation.Get()))
    {
        if (lastDirection == Toggle)
            return;
        for (int32_t i = 0; i < animation->GetStateCount(); ++i)
        {
            Ref<AnimationState> state = animation->GetStateAtIndex(i);
            state->SetTime(lastDirection == Reverse ? state->GetLength() : 0.0f);
        }
    }
    else if (Object::OperatorBool(animator.Get()))
        animator->PlayByStateName(clipName.Get(), 0, lastDirection == Reverse ? 1.0f : 0.0f);
}

void ActiveAnimation::PlayClip(String* clip, int32_t direction)
{
    // Resolved before anything is stored: the first toggle on a new player runs forward, the next
    // one in reverse.
    if (direction == Toggle)
        direction = lastDirection == Forward ? Reverse : Forward;
    if (Object::OperatorBool(animation.Get()))
    {
        // The time is driven here, not by the engine.
        SetEnabled(true);
        animation->SetEnabled(false);
        // A clip that is already playing is not started again, so a change of direction continues
        // from the current time.
        if (ActiveNameEmpty(clip))
        {
            if (!animation->GetIsPlaying())
                animation->PlayDefault();
        }
        else if (!animation->IsPlaying(clip))
            animation->PlayNamed(clip);
        for (int32_t i = 0; i < animation->GetStateCount(); ++i)
        {
            Ref<AnimationState> state = animation->GetStateAtIndex(i);
            if (!Matches(*state, clip))
                continue;
            // The absolute value drops the sign left by the previous direction: a state at speed
            // -2 that is sent backward again stays at -2 instead of turning to 2.
            state->SetSpeed(std::fabs(state->GetSpeed()) * float(direction));
            // Backward from the start plays the whole clip back; forward from the end restarts it.
            if (direction == Reverse && state->GetTime() == 0.0f)
                state->SetTime(state->GetLength());
            else if (direction == Forward && state->GetTime() == state->GetLength())
                state->SetTime(0.0f);
        }
        lastDirection = direction;
        // Finish clears this flag, so a new start has to set it again to have its end reported.
        notifyPending = true;
        animation->Sample();
        return;
    }
    if (!Object::OperatorBool(animator.Get()))
        return;
    // The state already runs: only its direction changes.
    if (GetEnabled() && GetIsPlaying() && ActiveSameName(clipName.Get(), clip))
    {
        // notifyPending is left alone, so the report armed by the running start now applies to the
        // new end.
        lastDirection = direction;
        return;
    }
    SetEnabled(true);
    notifyPending = true;
    lastDirection = direction;
    clipName = clip;
    // The start is in normalized time: backward playback begins at 1 and runs down to 0.
    animator->PlayByStateName(clip, 0, direction == Forward ? 0.0f : 1.0f);
}

// Returns null when the start is skipped, so callers must check. The animation itself must not be
// null.
Ref<ActiveAnimation> ActiveAnimation::Play(VornaEngine::Animation* anim, String* clip, int32_t direction, int32_t enableCondition,
                                           int32_t disableCondition)
{
    Ref<VornaEngine::GameObject> gameObject = anim->GetGameObject();
    // Ignoring the inactive state is for animators only.
    if (!ActiveReadyToPlay(*gameObject, enableCondition))
        return nullptr;
    Ref<ActiveAnimation> player = XeloTools::GetOrAddComponent<ActiveAnimation>(gameObject.Get());
    player->animation = anim;
    player->disableDirection = disableCondition;
    // Callbacks of an earlier playback are dropped. New ones belong on the returned player; since
    // the end is reported from Update, they are in place in time when added right after this call.
    player->onFinished->Clear();
    player->PlayClip(clip, direction);
    player->animation->Sample();
    return player;
}

Ref<ActiveAnimation> ActiveAnimation::PlayOnAnimator(VornaEngine::Animator* anim, String* state, int32_t direction, int32_t enableCondition,
                                                     int32_t disableCondition)
{
    Ref<VornaEngine::GameObject> gameObject = anim->GetGameObject();
    // IgnoreInactive bypasses the check altogether, so the object is neither activated nor the
    // start refused.
    if (enableCondition != IgnoreInactive && !ActiveReadyToPlay(*gameObject, enableCondition))
        return nullptr;
    Ref<ActiveAnimation> player = XeloTools::GetOrAddComponent<ActiveAnimation>(gameObject.Get());
    player->animator = anim;
    player->disableDirection = disableCondition;
    player->onFinished->Clear();
    player->PlayClip(state, direction);
    // A zero step makes the animator take up the new state now without advancing it.
    player->animator->Update(0.0f);
    return player;
}

void ActiveAnimation::Start()
{
    // The callback list replaces the older finish message.
    if (Object::OperatorBool(finishReceiver.Get()) && EventDelegate::IsAnyValid(onFinished.Get()))
    {
        finishReceiver = nullptr;
        finishMessage = nullptr;
    }
}

// A time that passes an end is set to exactly that end: 0.95 plus 0.1 in a clip of length 1
// becomes 1 and no longer counts as running. PlayClip relies on this when it compares times for
// equality. One state still under way keeps the whole playback running.
bool ActiveAnimation::StepStates(float delta)
{
    bool running = false;
    for (int32_t i = 0; i < animation->GetStateCount(); ++i)
    {
        Ref<AnimationState> state = animation->GetStateAtIndex(i);
        if (!animation->IsPlaying(state->GetName().Get()))
            continue;
        const float movement = state->GetSpeed() * delta;
        float time = state->GetTime() + movement;
        if (movement < 0.0f)
        {
            if (time > 0.0f)
                running = true;
            else
                time = 0.0f;
        }
        else if (time < state->GetLength())
            running = true;
        else
            time = state->GetLength();
        state->SetTime(time);
    }
    animation->Sample();
    return running;
}

void ActiveAnimation::Update()
{
    const float delta = UnscaledClock::GetDeltaTime();
    // Without this return, a state just set to its length for backward play would have no negative
    // movement, take the forward branch of StepStates and count as finished at once.
    if (delta == 0.0f)
        return;
    if (Object::OperatorBool(animator.Get()))
    {
        // The sign of the step carries the direction here, while legacy states carry it in their
        // speed.
        animator->Update(lastDirection == Reverse ? -delta : delta);
        if (GetIsPlaying())
            return;
        animator->SetEnabled(false);
    }
    else if (Object::OperatorBool(animation.Get()))
    {
        if (StepStates(delta))
            return;
    }
    else
    {
        // With nothing to drive, the component switches itself off without reporting an end.
        SetEnabled(false);
        return;
    }
    Finish();
}

void ActiveAnimation::Finish()
{
    // Disabling and clearing the flag come before the callbacks, so a callback that starts a new
    // playback leaves the component enabled and its own report armed.
    SetEnabled(false);
    if (!notifyPending)
        return;
    notifyPending = false;
    // An end reached while another animation reports its own is not reported.
    if (!current)
    {
        current = this;
        EventDelegate::InvokeAll(onFinished.Get());
        if (Object::OperatorBool(finishReceiver.Get()) && !ActiveNameEmpty(finishMessage.Get()))
            finishReceiver->SendMessage(finishMessage.Get(), nullptr, VornaEngine::kSendMessageDontRequireReceiver);
        current = nullptr;
    }
    // lastDirection is read after the callbacks: if one of them restarted the playback in the
    // other direction, the object stays active.
    if (disableDirection != NeverDeactivate && disableDirection == lastDirection)
        XeloTools::SetActive(GetGameObject().Get(), false);
}

VORNA_CLASS_BEGIN(ActiveAnimation, "", "ActiveAnimation", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Internal/Active Animation");
    VORNA_FIELD(onFinished).Public();
    VORNA_FIELD(finishReceiver).Public();
    VORNA_FIELD(finishMessage).Public();
    VORNA_FIELD(animation).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(lastDirection).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(disableDirection).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(notifyPending).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(animator).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(clipName).Flags(Managed::kFieldNotSerialized);
    c.Static("current", &current);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_playbackTime", GetPlaybackTime);
    VORNA_NAMED_METHOD("get_isPlaying", GetIsPlaying);
    VORNA_METHOD(JumpToEnd);
    VORNA_METHOD(JumpToStart);
    VORNA_METHOD(PlayClip);
    VORNA_METHOD(Play);
    // Both shorthands share the registered name Play with the full version and differ from it by
    // their parameters.
    VORNA_NAMED_METHOD("Play", PlayClipOf);
    VORNA_NAMED_METHOD("Play", PlayAll);
    VORNA_METHOD(PlayOnAnimator);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
