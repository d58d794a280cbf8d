// UIToggle: the toolkit's checkbox and radio button. Its on/off value shows through a widget's
// alpha and an animator, a legacy animation or a tween (or tween group), flips on click, keeps at most one toggle of a numbered
// group on, and is announced through onChange while current names the toggle. A change made
// while another toggle is announcing changes state and visuals but announces nothing. Before
// Start the value is only the starting value; Start applies it at once and announces it.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIWidgetContainer.h"

class UISprite;
class UITweenBase;
class UIWidget;

class UIToggle : public UIWidgetContainer
{
    VORNA_CLASS(UIToggle, UIWidgetContainer)
public:
    // (bool proposed value) → bool; false vetoes the change.
    class Validator : public System::MulticastDelegate
    {
        VORNA_CLASS(Validator, System::MulticastDelegate)
    };
    using List = GrowList<Managed::Ref<UIToggle>>;

    void Construct();

    bool GetValue() const { return isStarted ? isActive : startsActive; }
    // A grouped toggle that is on is not switched off directly unless optionCanBeNone is set.
    void SetValue(bool value);
    static Managed::Ref<UIToggle> GetActiveToggle(int32_t group);
    void Set(bool state);

    void OnEnable();
    void OnDisable();
    void Start();
    // Flips the value; not for the right mouse button, nor while the collider is off.
    void OnClick();

    static List& GetList();
    static UIToggle* GetCurrent() { return current.Get(); }
    static Managed::Ref<UIToggle> current;

    int32_t group = 0;
    Managed::Ref<UIWidget> activeSprite;
    bool invertSpriteState = false;
    Managed::Ref<VornaEngine::Animation> activeAnimation;
    Managed::Ref<VornaEngine::Animator> animator;
    Managed::Ref<UITweenBase> tween;
    bool startsActive = false;
    bool instantTween = false;
    bool optionCanBeNone = false;
    Managed::Ref<EventDelegate::List> onChange;
    Managed::Ref<Validator> validator;
    Managed::Ref<UISprite> legacySprite;
    Managed::Ref<VornaEngine::Animation> legacyAnimation;
    Managed::Ref<VornaEngine::GameObject> legacyReceiver;
    Managed::Ref<System::String> legacyFunctionName;
    bool legacyStartsOn = false;
    bool isActive = true;
    bool isStarted = false;

private:
    float ShownAlpha(bool state) const { return state != invertSpriteState ? 1.0f : 0.0f; }
    void TurnOffGroup();
    void Announce();
    // The animator, else the animation, else the tween follows the value.
    void PlayMotion(bool state);
    void PlayTween(bool state, bool jump);

    static Managed::Ref<List> s_List;
};
