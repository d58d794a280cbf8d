// UIButtonRotation: turns a target transform by Euler angles (degrees) on top of its rest
// rotation while the pointer hovers or presses the object it sits on.
#pragma once

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Interaction/UIButtonFeedback.h"

class TweenRotation;

class UIButtonRotation : public UIButtonPoseFeedback<UIButtonRotation, TweenRotation>
{
    VORNA_CLASS(UIButtonRotation, VornaEngine::GameBehaviour)
public:

    // The shared feedback handlers' view of this component.
    void CaptureRest() { restRotation = target->GetLocalRotation(); }
    VornaEngine::Quaternion Rest() const { return restRotation; }
    VornaEngine::Quaternion Hovered() const { return restRotation * VornaEngine::Quaternion::EulerFromVector(hoverRotation); }
    VornaEngine::Quaternion Pressed() const { return restRotation * VornaEngine::Quaternion::EulerFromVector(pressedRotation); }

    Managed::Ref<VornaEngine::Transform> target;
    VornaEngine::Vector3 hoverRotation{0.0f, 0.0f, 0.0f};
    VornaEngine::Vector3 pressedRotation{0.0f, 0.0f, 0.0f};
    float duration = 0.2f;
    VornaEngine::Quaternion restRotation{};
    bool isStarted = false;
};
