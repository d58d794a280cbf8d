// TouchButtonPad: a direction pad made of four touch buttons. Without a source stick the bits
// follow the buttons; with one the buttons are disabled and forced from the stick's directions.
#pragma once

#include "Game/Controls/TouchDirectionPad.h"

namespace VornaEngine
{
class GameObject;
}
class TouchButton;

class TouchButtonPad : public TouchDirectionPad
{
    VORNA_CLASS(TouchButtonPad, TouchDirectionPad)
public:
    void UpdateWithoutStick() override;
    void OnDirectionChanged(int32_t direction, bool on) override;
    // The button of one direction bit, or null.
    TouchButton* ButtonFor(int32_t direction) const;

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> LeftObject;
    Managed::Ref<VornaEngine::GameObject> RightObject;
    Managed::Ref<VornaEngine::GameObject> UpObject;
    Managed::Ref<VornaEngine::GameObject> DownObject;
    Managed::Ref<TouchButton> LeftButton;
    Managed::Ref<TouchButton> RightButton;
    Managed::Ref<TouchButton> UpButton;
    Managed::Ref<TouchButton> DownButton;

protected:
    void OnStarted() override;
};
