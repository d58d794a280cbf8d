// UIButtonOffset: moves a target transform by an offset while the pointer hovers or presses
// the object it sits on; a drag that leaves and re-enters a pressed control follows it.
#pragma once

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Interaction/UIButtonFeedback.h"

class TweenPosition;

class UIButtonOffset : public UIButtonPoseFeedback<UIButtonOffset, TweenPosition>
{
    VORNA_CLASS(UIButtonOffset, VornaEngine::GameBehaviour)
public:
    // The press state is kept even while disabled: it gates the drag handlers.
    void OnPress(bool isPressed);
    void OnDragOver();
    void OnDragOut();

    // The shared feedback handlers' view of this component.
    void CaptureRest() { restPosition = target->GetLocalPosition(); }
    VornaEngine::Vector3 Rest() const { return restPosition; }
    VornaEngine::Vector3 Hovered() const { return restPosition + hoverOffset; }
    VornaEngine::Vector3 Pressed() const { return restPosition + pressedOffset; }

    Managed::Ref<VornaEngine::Transform> target;
    VornaEngine::Vector3 hoverOffset{0.0f, 0.0f, 0.0f};
    VornaEngine::Vector3 pressedOffset{2.0f, -2.0f, 0.0f};
    float duration = 0.2f;
    VornaEngine::Vector3 restPosition{};
    bool isStarted = false;
    bool isPressed = false;
};
