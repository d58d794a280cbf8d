// UIPlayAnimation: plays a legacy animation's clip, or an animator's state, through the active
// animation player when a chosen pointer, selection or toggle event reaches its own object:
// forward, backward or toggled, optionally rewound first. Two-way triggers (hover, press) play
// only when the state changes. onFinished runs when the clip ends, with current naming the player.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Internal/ActiveAnimation.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Tween/UITweenBase.h"

class UIPlayAnimation : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIPlayAnimation, VornaEngine::GameBehaviour)
public:
    void Construct();

    bool GetDualState() const { return trigger == PlayTrigger::Hover || trigger == PlayTrigger::Press; }

    void PlayIfDifferent(bool forward) { Play(forward, true); }
    void PlayForward() { Play(true, true); }
    void PlayReverse() { Play(false, true); }
    void Play(bool forward, bool onlyIfDifferent);

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    // Not for the right or middle mouse button.
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    void OnClick();
    void OnDoubleClick();
    void OnDragOver();
    void OnDragOut();
    void OnDrop(VornaEngine::GameObject* dropped);
    // The toggle on this object changed (read through UIToggle::current).
    void OnToggle();
    // One-shot finish entry of the played animation.
    void OnFinished();

    static UIPlayAnimation* GetCurrent() { return current.Get(); }
    static Managed::Ref<UIPlayAnimation> current;

    Managed::Ref<VornaEngine::Animation> targetAnimation;
    Managed::Ref<VornaEngine::Animator> animator;
    Managed::Ref<System::String> clipName;
    int32_t trigger = PlayTrigger::Click;
    int32_t playDirection = Forward;
    bool resetOnPlay = false;
    bool clearSelection = false;
    int32_t inactiveTargetMode = ActiveAnimation::SkipIfInactive;
    int32_t finishDeactivation = ActiveAnimation::NeverDeactivate;
    Managed::Ref<EventDelegate::List> onFinished;
    Managed::Ref<VornaEngine::GameObject> legacyReceiver;
    Managed::Ref<System::String> legacyFunctionName;
    bool isStarted = false;
    bool isActivated = false;
    bool dragHighlight = false;

private:
    // A two-way trigger, its forward-only and its backward-only form, for a message's state.
    void PlayOnTrigger(int32_t twoWay, int32_t forwardOnly, int32_t backwardOnly, bool state);
};
