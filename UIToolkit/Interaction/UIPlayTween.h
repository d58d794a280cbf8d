// UIPlayTween: plays every tween of one group on a target object (and optionally its
// descendants) when a chosen pointer or toggle event reaches its own object: forward, backward
// or toggled, optionally rewound first, activating the target before and deactivating it after
// the requested direction (the animation player's inactive and deactivation rules);
// onFinished runs once, when the last played tween has finished.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Internal/ActiveAnimation.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Tween/UITweenBase.h"

class UIPlayTween : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIPlayTween, VornaEngine::GameBehaviour)
public:
    void Construct();

    void Play(bool forward);

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    // Deactivates the target once every tween of the last play stopped in the requested direction.
    void Update();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    void OnClick();
    void OnDoubleClick();
    void OnDragOver();
    void OnDragOut();
    // The toggle on this object changed (read through UIToggle::current).
    void OnToggle();
    // One-shot finish entry of each played tween.
    void OnFinished();

    static UIPlayTween* GetCurrent() { return current.Get(); }
    static Managed::Ref<UIPlayTween> current;

    Managed::Ref<VornaEngine::GameObject> tweenTarget;
    int32_t tweenGroup = 0;
    int32_t trigger = PlayTrigger::Click;
    int32_t playDirection = Forward;
    bool resetOnPlay = false;
    bool resetIfDisabled = false;
    int32_t inactiveTargetMode = ActiveAnimation::SkipIfInactive;
    int32_t finishDeactivation = ActiveAnimation::NeverDeactivate;
    bool includeChildren = false;
    Managed::Ref<EventDelegate::List> onFinished;
    Managed::Ref<VornaEngine::GameObject> legacyReceiver;
    Managed::Ref<System::String> legacyFunctionName;
    Managed::Ref<System::Array> tweens;
    bool isStarted = false;
    int32_t activeCount = 0;
    bool isActivated = false;

private:
    // A two-way trigger, its forward-only and its backward-only form, for a message's state.
    void PlayOnTrigger(int32_t twoWay, int32_t forwardOnly, int32_t backwardOnly, bool state);
};
