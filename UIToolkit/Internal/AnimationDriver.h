// Animation drivers: components an animation clip animates in place of a widget. Each copies
// its animated field into the widget (or panel) on its object: once at start, then every frame
// at the start of the panels' late pass, after the animation wrote the field and before the
// panels draw, so the widget shows the animated value of the same frame.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "UIToolkit/Internal/GrowList.h"

class UIPanel;
class UIWidget;

class AnimationDriver : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AnimationDriver, VornaEngine::GameBehaviour)
public:
    using List = GrowList<Managed::Ref<AnimationDriver>>;

    void Start();
    void OnEnable();
    void OnDisable();
    // Every enabled driver that has started copies its field.
    static void CopyAll();
    virtual void TakeTargets();
    virtual void Copy() {}

    Managed::Ref<UIWidget> widget;
    bool started = false;

private:
    static List& Enabled();
    static Managed::Ref<List> s_Enabled;
};

class AlphaAnimationDriver : public AnimationDriver
{
    VORNA_CLASS(AlphaAnimationDriver, AnimationDriver)
public:
    void TakeTargets() override;
    void Copy() override;

    float alpha = 1.0f;
    Managed::Ref<UIPanel> panel;
};

class ColorAnimationDriver : public AnimationDriver
{
    VORNA_CLASS(ColorAnimationDriver, AnimationDriver)
public:
    // Without a widget nothing happens.
    void Copy() override;

    VornaEngine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

class SizeAnimationDriver : public AnimationDriver
{
    VORNA_CLASS(SizeAnimationDriver, AnimationDriver)
public:
    // Width and height rounded to whole pixels (halves to even).
    void Copy() override;

    VornaEngine::Vector2 size{1.0f, 1.0f};
};
