// UIButtonScale: scales a target transform, axis by axis, while the pointer hovers or presses
// the object it sits on.
#pragma once

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Interaction/UIButtonFeedback.h"

class TweenScale;

class UIButtonScale : public UIButtonPoseFeedback<UIButtonScale, TweenScale>
{
    VORNA_CLASS(UIButtonScale, VornaEngine::GameBehaviour)
public:

    // The shared feedback handlers' view of this component.
    void CaptureRest() { restScale = target->GetLocalScale(); }
    VornaEngine::Vector3 Rest() const { return restScale; }
    VornaEngine::Vector3 Hovered() const { return Scaled(hoverScale); }
    VornaEngine::Vector3 Pressed() const { return Scaled(pressedScale); }

    Managed::Ref<VornaEngine::Transform> target;
    VornaEngine::Vector3 hoverScale{1.1f, 1.1f, 1.1f};
    VornaEngine::Vector3 pressedScale{1.05f, 1.05f, 1.05f};
    float duration = 0.2f;
    VornaEngine::Vector3 restScale{};
    bool isStarted = false;

private:
    VornaEngine::Vector3 Scaled(const VornaEngine::Vector3& factors) const
    {
        VornaEngine::Vector3 scale = restScale;
        scale.ScaleInPlace(factors);
        return scale;
    }
};
