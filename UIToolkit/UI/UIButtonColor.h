// UIButtonColor: tints a target object by how the pointer or the controller deals with this
// object: Normal, Hover, Pressed and Disabled each have a colour, and every change of state
// tweens the target's colour (a widget's, a renderer's material's or a light's) to it. The
// event camera's OnHover, OnPress, OnDragOver and OnDragOut messages drive it; a target that
// cannot be tinted is dropped, and then those messages change nothing.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "UIToolkit/UI/UIWidgetContainer.h"

class UIWidget;

class UIButtonColor : public UIWidgetContainer
{
    VORNA_CLASS(UIButtonColor, UIWidgetContainer)
public:
    enum State : int32_t
    {
        Normal = 0,
        Hover = 1,
        Pressed = 2,
        Disabled = 3,
    };

    int32_t GetState() const { return state; }
    void SetStateProperty(int32_t value) { SetState(value, false); }
    VornaEngine::Color GetNormalColor();
    // Applies the current state's colour again (nothing visible changes while Disabled).
    void SetNormalColor(const VornaEngine::Color& color);
    void ResetNormalColor() { SetNormalColor(startingColor); }
    void CacheNormalColor();
    void ApplyStateColor(bool instant);
    void Start();

    virtual bool GetIsEnabled() { return GetEnabled(); }
    virtual void SetIsEnabled(bool value) { SetEnabled(value); }
    virtual void InitTarget();
    virtual void OnEnable();
    virtual void OnDisable();
    virtual void OnHover(bool isOver);
    virtual void OnPress(bool isPressed);
    virtual void OnDragOver();
    virtual void OnDragOut();
    // Initialises first when needed; only a different state is stored and tweened to.
    virtual void SetState(int32_t newState, bool instant);

    Managed::Ref<VornaEngine::GameObject> colorTarget;
    VornaEngine::Color hoverColor{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    VornaEngine::Color pressedColor{183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f};
    VornaEngine::Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    float duration = 0.2f;
    VornaEngine::Color startingColor{};
    VornaEngine::Color normalColor{};
    bool isInitialized = false;
    Managed::Ref<UIWidget> targetWidget;
    int32_t state = Normal;

protected:
    // The tint messages act only while enabled, after initialising, with a target.
    bool ReadyForMessages();
};
