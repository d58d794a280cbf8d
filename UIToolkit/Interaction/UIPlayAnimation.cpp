/*
 * Turns UI messages into playback of a legacy animation or an animator state. Hover, press and
 * select handlers pass their trigger family to PlayOnTrigger, which lets PlayTriggerRules decide
 * and then calls Play; the other handlers make their own tests first. Play hands the clip to
 * ActiveAnimation and, if anyone listens, hooks a one-shot entry that leads back to OnFinished.
 * isActivated remembers the last state played with the only-if-different test, which keeps
 * repeated messages from restarting the clip. Start must have found a target before Play can do
 * anything, unless one was assigned.
 */
#include "UIToolkit/Interaction/UIPlayAnimation.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/PlayTriggerRules.h"
#include "UIToolkit/UI/UIButton.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Object;

namespace
{
constexpr int32_t kRightButtonTouch = -2;
constexpr int32_t kMiddleButtonTouch = -3;

// Reads the touch ID shared by all UICamera events, so the answer is about the event being handled
// now.
bool IsSideButton()
{
    return UICamera::currentTouchID == kRightButtonTouch || UICamera::currentTouchID == kMiddleButtonTouch;
}
}

Ref<UIPlayAnimation> UIPlayAnimation::current;

void UIPlayAnimation::Construct()
{
    // Play reads the list's count without a null check, so the list has to exist from construction
    // on.
    onFinished = Managed::New<EventDelegate::List>();
}

void UIPlayAnimation::Play(bool forward, bool onlyIfDifferent)
{
    // When both targets are set the legacy animation wins; the animator is used only without one.
    const bool hasAnimation = Object::OperatorBool(targetAnimation.Get());
    if (!hasAnimation && !Object::OperatorBool(animator.Get()))
        return;
    if (onlyIfDifferent)
    {
        if (isActivated == forward)
            return;
        // Recorded before playback is tried, so the state counts as changed even if no player
        // comes back. Calls with onlyIfDifferent false neither read nor change it.
        isActivated = forward;
    }
    if (clearSelection && UICamera::GetSelectedObject().Get() == GetGameObject().Get())
        UICamera::SetSelectedObject(nullptr);
    // Backward is the negated setting: with a playDirection of -1, Play(true) passes -1 and
    // Play(false) passes 1. A setting of 0 stays 0 both ways.
    const int32_t direction = forward ? playDirection : -playDirection;
    Ref<ActiveAnimation> player =
        hasAnimation ? ActiveAnimation::Play(targetAnimation.Get(), clipName.Get(), direction, inactiveTargetMode, finishDeactivation)
                     : ActiveAnimation::PlayOnAnimator(animator.Get(), clipName.Get(), direction, inactiveTargetMode, finishDeactivation);
    if (!player)
        return;
    // The rewind needs the player that the call above returned, so it can only follow the start.
    if (resetOnPlay)
        player->JumpToStart();
    if (onFinished->GetCount() > 0)
        EventDelegate::AddEntryWithMode(player->onFinished.Get(), PlayTriggerRules::SelfEntry(this, "OnFinished").Get(), true);
}

void UIPlayAnimation::OnFinished()
{
    // current is one static for all instances: a finish that arrives while it is set is dropped,
    // not queued.
    if (current)
        return;
    PlayTriggerRules::RunFinish(*this);
}

void UIPlayAnimation::Awake()
{
    // Copied once; a later change of the button's flag doesn't reach OnDragOver.
    if (Ref<UIButton> button = GetComponent<UIButton>(); Object::OperatorBool(button.Get()))
        dragHighlight = button->highlightAnyDrag;
    PlayTriggerRules::DropLegacyFinishIfListed(*this);
}

void UIPlayAnimation::Start()
{
    isStarted = true;
    // The child search runs only when neither target was assigned, and it looks for an animator
    // first. A legacy animation is searched for further down, only if no animator turned up.
    if (!Object::OperatorBool(targetAnimation.Get()) && !Object::OperatorBool(animator.Get()))
        animator = GetComponentInChildrenDefault<VornaEngine::Animator>();
    if (Object::OperatorBool(animator.Get()))
    {
        // The active animation drives it from here on.
        if (animator->GetEnabled())
            animator->SetEnabled(false);
        return;
    }
    if (!Object::OperatorBool(targetAnimation.Get()))
        targetAnimation = GetComponentInChildrenDefault<VornaEngine::Animation>();
    if (Object::OperatorBool(targetAnimation.Get()) && targetAnimation->GetEnabled())
        targetAnimation->SetEnabled(false);
}

void UIPlayAnimation::OnEnable()
{
    PlayTriggerRules::Enable(*this);
}

void UIPlayAnimation::OnDisable()
{
    PlayTriggerRules::FollowToggle(*this, false);
}

// The message's state doubles as the direction, so a HoverOut trigger plays with false, that is
// with -playDirection. Only Hover and Press drop repeated states; one-way triggers and Select
// replay on every message that starts them.
void UIPlayAnimation::PlayOnTrigger(int32_t twoWay, int32_t forwardOnly, int32_t backwardOnly, bool state)
{
    if (GetEnabled() && PlayTriggerRules::Starts(trigger, twoWay, forwardOnly, backwardOnly, state))
        Play(state, GetDualState());
}

void UIPlayAnimation::OnHover(bool isOver)
{
    PlayOnTrigger(PlayTrigger::Hover, PlayTrigger::HoverIn, PlayTrigger::HoverOut, isOver);
}

void UIPlayAnimation::OnPress(bool isPressed)
{
    if (!IsSideButton())
        PlayOnTrigger(PlayTrigger::Press, PlayTrigger::PressDown, PlayTrigger::PressUp, isPressed);
}

void UIPlayAnimation::OnSelect(bool isSelected)
{
    PlayOnTrigger(PlayTrigger::Select, PlayTrigger::SelectOn, PlayTrigger::SelectOff, isSelected);
}

void UIPlayAnimation::OnClick()
{
    // Passing false for onlyIfDifferent makes every click play again, whatever isActivated holds.
    if (GetEnabled() && !IsSideButton() && trigger == PlayTrigger::Click)
        Play(true, false);
}

void UIPlayAnimation::OnDoubleClick()
{
    if (GetEnabled() && !IsSideButton() && trigger == PlayTrigger::DoubleClick)
        Play(true, false);
}

void UIPlayAnimation::OnToggle()
{
    // ToggleStarts decides whether to play and, through on, in which direction.
    if (bool on = false; PlayTriggerRules::ToggleStarts(*this, trigger, on))
        Play(on, GetDualState());
}

void UIPlayAnimation::OnDragOver()
{
    if (!GetEnabled() || !GetDualState())
        return;
    UICamera::TouchRecord* touch = UICamera::currentTouch.Get();
    const bool ownDrag = touch != nullptr && touch->draggedObject.Get() == GetGameObject().Get();
    // Dragging this object back over itself counts for both two-way triggers. Any other drag
    // counts only for Press, and only when the button highlights on any drag.
    if (ownDrag || (dragHighlight && trigger == PlayTrigger::Press))
        Play(true, true);
}

void UIPlayAnimation::OnDragOut()
{
    // If the pointer is still over this object, the forward state is kept.
    if (GetEnabled() && GetDualState() && UICamera::GetHoveredObject().Get() != GetGameObject().Get())
        Play(false, true);
}

void UIPlayAnimation::OnDrop(GameObject*)
{
    if (!GetEnabled() || trigger != PlayTrigger::Press)
        return;
    UICamera::TouchRecord* touch = UICamera::currentTouch.Get();
    // Dropping this object on itself keeps the state; a drop without a current touch is treated
    // like a foreign one and plays backward.
    if (touch == nullptr || touch->draggedObject.Get() != GetGameObject().Get())
        Play(false, true);
}

VORNA_CLASS_BEGIN(UIPlayAnimation, "", "UIPlayAnimation", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Play Animation");
    VORNA_CONSTRUCTOR(Construct);
    VORNA_STATIC_FIELD(current);
    VORNA_FIELD(targetAnimation).Public();
    VORNA_FIELD(animator).Public();
    VORNA_FIELD(clipName).Public();
    VORNA_FIELD(trigger).Public();
    VORNA_FIELD(playDirection).Public();
    VORNA_FIELD(resetOnPlay).Public();
    VORNA_FIELD(clearSelection).Public();
    VORNA_FIELD(inactiveTargetMode).Public();
    VORNA_FIELD(finishDeactivation).Public();
    VORNA_FIELD(onFinished).Public();
    VORNA_FIELD(legacyReceiver);
    VORNA_FIELD(legacyFunctionName);
    // These three are runtime state: they aren't saved and start from their defaults until Awake,
    // Start and Play set them.
    VORNA_FIELD(isStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isActivated).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(dragHighlight).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_dualState", GetDualState);
    // Two methods share the managed name Play and differ by their parameters: this one takes only
    // the direction and applies the only-if-different test.
    VORNA_NAMED_METHOD("Play", PlayIfDifferent);
    VORNA_METHOD(PlayForward);
    VORNA_METHOD(PlayReverse);
    VORNA_METHOD(Play);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnDoubleClick);
    VORNA_METHOD(OnDragOver);
    VORNA_METHOD(OnDragOut);
    VORNA_METHOD(OnDrop);
    VORNA_METHOD(OnToggle);
    VORNA_METHOD(OnFinished);
VORNA_CLASS_END
