// UIDraggableCamera: sits on a camera and lets the user pan it by dragging (through the drag
// camera forwarders on background colliders), with momentum, wheel input and a spring that keeps
// the view inside the area covered by the widgets under rootForBounds.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

class UIRoot;

class UIDraggableCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIDraggableCamera, VornaEngine::GameBehaviour)
public:
    static constexpr float kDamping = 9.0f;
    static constexpr float kSpringStrength = 13.0f;
    // Logged after the object's hierarchy path when the camera has no widget area to stay in.
    static constexpr const char* kNoBoundsError = " needs the Root For Bounds parameter to be set";

    VornaEngine::Vector2 GetVelocity() const { return momentum; }
    void SetVelocity(const VornaEngine::Vector2& value) { momentum = value; }

    void Start();
    void Update();
    // The offset that would bring the widget area into the view; the camera moves by its opposite.
    VornaEngine::Vector3 CalculateConstrainOffset();
    // False when the view already lies inside (or there is nothing to stay in).
    bool ConstrainToBounds(bool immediate);
    void HandlePress(bool isPressed);
    void HandleDrag(VornaEngine::Vector2 delta);
    void HandleWheel(float delta);

    Managed::Ref<VornaEngine::Transform> rootForBounds;
    VornaEngine::Vector2 scale{1.0f, 1.0f};
    float wheelFactor = 0.0f;
    int32_t dragEffect = 2;
    bool smoothDragStart = true;
    float momentumFactor = 35.0f;

    Managed::Ref<VornaEngine::Camera> cachedCamera;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    bool pressed = false;
    VornaEngine::Vector2 momentum{};
    VornaEngine::Bounds bounds{};
    float wheelAccumulator = 0.0f;
    Managed::Ref<UIRoot> root;
    bool dragStarted = false;

private:
    void StopSpring();
};
