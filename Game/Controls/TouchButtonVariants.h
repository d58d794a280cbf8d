// The touch buttons' visual variants. SpringTouchButton hit-tests its collider and shows its
// parts through their toolkit springs (whose hide does nothing) or, without a spring, their
// renderers; GuiTouchButton hit-tests a collider or else its hit object's GUI element rectangle
// (scaled about its centre) and switches the parts' GUI elements; BehaviourTouchButton switches
// the parts' toolkit widgets and PanelTouchButton also rebuilds the panels after the switch.
// ColliderTouchButton and GuiElementTouchButton only carry their variant's defaults.
#pragma once

#include "Game/Controls/TouchButton.h"
#include "ScriptingAPI/Math/Vector2.h"

class SpringTouchButton : public TouchButton
{
    VORNA_CLASS(SpringTouchButton, TouchButton)
public:
    void Construct();
    void OnValidated() override;
    void SetVisual(bool pressed) override;
};

class GuiTouchButton : public TouchButton
{
    VORNA_CLASS(GuiTouchButton, TouchButton)
public:
    void Construct();
    bool HitTest(TouchInputRecord& touch) override;
    void OnValidated() override;
    void SetVisual(bool pressed) override;

    VornaEngine::Vector2 HitScale;
};

class BehaviourTouchButton : public TouchButton
{
    VORNA_CLASS(BehaviourTouchButton, TouchButton)
public:
    void Construct();
    void SetVisual(bool pressed) override;
};

class PanelTouchButton : public BehaviourTouchButton
{
    VORNA_CLASS(PanelTouchButton, BehaviourTouchButton)
public:
    void SetVisual(bool pressed) override;
};

class ColliderTouchButton : public SpringTouchButton
{
    VORNA_CLASS(ColliderTouchButton, SpringTouchButton)
public:
    void Construct() { SpringTouchButton::Construct(); }
};

class GuiElementTouchButton : public GuiTouchButton
{
    VORNA_CLASS(GuiElementTouchButton, GuiTouchButton)
public:
    void Construct() { GuiTouchButton::Construct(); }
};
