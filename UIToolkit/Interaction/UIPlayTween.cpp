/*
 * Plays a group of tweens on a target when a UI message matches the trigger, and tracks them until
 * they end. Play collects the tweens, counts those it starts in activeCount and gives each the
 * same one-shot finish entry. From there two paths run side by side: OnFinished counts down and
 * runs the finish list at zero, while Update polls the stored tweens and may deactivate the
 * target. isActivated links the two-way hover and press triggers to OnDragOut, which plays
 * backward.
 */
#include "UIToolkit/Interaction/UIPlayTween.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/PlayTriggerRules.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Object;

Ref<UIPlayTween> UIPlayTween::current;

void UIPlayTween::Construct()
{
    onFinished = Managed::New<EventDelegate::List>();
}

void UIPlayTween::Play(bool forward)
{
    // The count covers only the tweens this call starts.
    activeCount = 0;
    Ref<GameObject> target = Object::OperatorBool(tweenTarget.Get()) ? tweenTarget : GetGameObject();
    if (!XeloTools::GetActive(target.Get()))
    {
        // An inactive target is left alone unless the mode asks for activation, so no tween is
        // touched and the previous tweens array stays.
        if (inactiveTargetMode != ActiveAnimation::ActivateThenPlay)
            return;
        XeloTools::SetActive(target.Get(), true);
    }
    // Kept in a field because Update goes on reading the array after this call.
    tweens = includeChildren ? target->GetTransform()->GetComponentsInChildrenDefault<UITweenBase>() : target->GetComponentsArray<UITweenBase>();
    if (tweens->GetLength() == 0)
    {
        // With no tweens there is no end to wait for, so the deactivation happens at once. It
        // applies only to an assigned tweenTarget, not to the fallback object.
        if (finishDeactivation != ActiveAnimation::NeverDeactivate && Object::OperatorBool(tweenTarget.Get()))
            XeloTools::SetActive(tweenTarget.Get(), false);
        return;
    }
    // Flips the request for the whole group: with Reverse, Play(true) calls Play(false) on each
    // tween.
    if (playDirection == Reverse)
        forward = !forward;
    Ref<EventDelegate> finish = PlayTriggerRules::SelfEntry(this, "OnFinished");
    bool activated = false;
    for (int32_t i = 0; i < tweens->GetLength(); ++i)
    {
        UITweenBase* tween = static_cast<UITweenBase*>(tweens->GetRef(i));
        if (tween->tweenGroup != tweenGroup)
            continue;
        // Checks again when a tween of the group is reached, and activates at most once per call.
        if (!activated && !XeloTools::GetActive(target.Get()))
        {
            activated = true;
            XeloTools::SetActive(target.Get(), true);
        }
        // Counted before the tween starts, so a finish raised from within its Play already finds
        // it in the count.
        ++activeCount;
        if (playDirection == Toggle)
        {
            // Toggling ignores both the requested direction and the reset settings.
            EventDelegate::AddEntryWithMode(tween->onFinished.Get(), finish.Get(), true);
            tween->Toggle();
            continue;
        }
        if (resetOnPlay || (resetIfDisabled && !tween->GetEnabled()))
        {
            // Played first so that the tween has the new direction when it is rewound. The finish
            // entry is added only after the rewind.
            tween->Play(forward);
            tween->ResetToStart();
        }
        EventDelegate::AddEntryWithMode(tween->onFinished.Get(), finish.Get(), true);
        tween->Play(forward);
    }
}

void UIPlayTween::OnFinished()
{
    // With three tweens the count goes 3, 2, 1, 0 and only the last call passes. The decrement
    // comes first in the test, so a finish that arrives while current is set still counts.
    if (--activeCount != 0 || current)
        return;
    PlayTriggerRules::RunFinish(*this);
}

void UIPlayTween::Update()
{
    // A null tweens array means that no play is waiting for its end.
    if (finishDeactivation == ActiveAnimation::NeverDeactivate || !tweens)
        return;
    bool rightDirection = true;
    for (int32_t i = 0; i < tweens->GetLength(); ++i)
    {
        UITweenBase* tween = static_cast<UITweenBase*>(tweens->GetRef(i));
        if (tween->tweenGroup != tweenGroup)
            continue;
        // One tween of the group still runs, so the array is kept and the check repeats next
        // frame.
        if (tween->GetEnabled())
            return;
        // A single tween that ended in another direction is enough to keep the target active.
        if (tween->GetDirection() != finishDeactivation)
            rightDirection = false;
    }
    // rightDirection also stays true when no tween matched the group, so such a play deactivates
    // the target too.
    if (rightDirection && Object::OperatorBool(tweenTarget.Get()))
        XeloTools::SetActive(tweenTarget.Get(), false);
    // Ends the polling until the next Play, so the target isn't deactivated again after something
    // else activates it.
    tweens = nullptr;
}

void UIPlayTween::Awake()
{
    PlayTriggerRules::DropLegacyFinishIfListed(*this);
}

void UIPlayTween::Start()
{
    isStarted = true;
    // Gives Update an object to deactivate when none was assigned.
    if (!Object::OperatorBool(tweenTarget.Get()))
        tweenTarget = GetGameObject();
}

void UIPlayTween::OnEnable()
{
    PlayTriggerRules::Enable(*this);
}

void UIPlayTween::OnDisable()
{
    PlayTriggerRules::FollowToggle(*this, false);
}

void UIPlayTween::PlayOnTrigger(int32_t twoWay, int32_t forwardOnly, int32_t backwardOnly, bool state)
{
    if (!GetEnabled())
        return;
    if (PlayTriggerRules::Starts(trigger, twoWay, forwardOnly, backwardOnly, state))
    {
        // True only after the forward half of a two-way trigger: Hover with true sets it, while
        // Hover with false or a HoverIn trigger clears it.
        isActivated = state && trigger == twoWay;
        Play(state);
    }
}

void UIPlayTween::OnHover(bool isOver)
{
    PlayOnTrigger(PlayTrigger::Hover, PlayTrigger::HoverIn, PlayTrigger::HoverOut, isOver);
}

void UIPlayTween::OnPress(bool isPressed)
{
    PlayOnTrigger(PlayTrigger::Press, PlayTrigger::PressDown, PlayTrigger::PressUp, isPressed);
}

void UIPlayTween::OnSelect(bool isSelected)
{
    PlayOnTrigger(PlayTrigger::Select, PlayTrigger::SelectOn, PlayTrigger::SelectOff, isSelected);
}

void UIPlayTween::OnClick()
{
    if (GetEnabled() && trigger == PlayTrigger::Click)
        Play(true);
}

void UIPlayTween::OnDoubleClick()
{
    if (GetEnabled() && trigger == PlayTrigger::DoubleClick)
        Play(true);
}

void UIPlayTween::OnDragOver()
{
    // Goes through OnHover so that the enabled test and isActivated are handled as for a real
    // hover.
    if (trigger == PlayTrigger::Hover)
        OnHover(true);
}

void UIPlayTween::OnDragOut()
{
    if (GetEnabled() && isActivated)
    {
        // Cleared before playing, so a second drag-out without a new activation does nothing.
        isActivated = false;
        Play(false);
    }
}

void UIPlayTween::OnToggle()
{
    if (bool on = false; PlayTriggerRules::ToggleStarts(*this, trigger, on))
        Play(on);
}

VORNA_CLASS_BEGIN(UIPlayTween, "", "UIPlayTween", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Play Tween");
    VORNA_CONSTRUCTOR(Construct);
    VORNA_STATIC_FIELD(current);
    VORNA_FIELD(tweenTarget).Public();
    VORNA_FIELD(tweenGroup).Public();
    VORNA_FIELD(trigger).Public();
    VORNA_FIELD(playDirection).Public();
    VORNA_FIELD(resetOnPlay).Public();
    VORNA_FIELD(resetIfDisabled).Public();
    VORNA_FIELD(inactiveTargetMode).Public();
    VORNA_FIELD(finishDeactivation).Public();
    VORNA_FIELD(includeChildren).Public();
    VORNA_FIELD(onFinished).Public();
    VORNA_FIELD(legacyReceiver);
    VORNA_FIELD(legacyFunctionName);
    // The play in progress isn't saved: these fields start from their defaults, with no tweens
    // waiting.
    VORNA_FIELD(tweens).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(activeCount).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isActivated).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Play);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnDoubleClick);
    VORNA_METHOD(OnDragOver);
    VORNA_METHOD(OnDragOut);
    VORNA_METHOD(OnToggle);
    VORNA_METHOD(OnFinished);
VORNA_CLASS_END
