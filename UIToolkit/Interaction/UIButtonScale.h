// UIButtonScale: scales a target transform, axis by axis, while the pointer hovers or presses
// the object it sits on.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"

class TweenScale;

class UIButtonScale : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIButtonScale, VornaEngine::GameBehaviour)
public:
    void Start() { StartOnce(); }
    void OnEnable();
    void OnDisable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);

    // The shared feedback handlers' view of this component.
    void StartOnce();
    VornaEngine::Vector3 Rest() const { return restScale; }
    VornaEngine::Vector3 Hovered() const { return Scaled(hoverScale); }
    VornaEngine::Vector3 Pressed() const { return Scaled(pressedScale); }
    void TweenTo(const VornaEngine::Vector3& scale);
    void SnapBack(TweenScale& tween);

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
