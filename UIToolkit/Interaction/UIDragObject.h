// UIDragObject: sits on an object with a collider and moves another transform, its target, by the
// event camera's drags. The pointer is intersected with a plane fixed at the press, the target
// follows with per-axis weights in its own space, keeps momentum after release, takes the wheel,
// and can be kept inside a panel's clip region (by a spring, or at once).
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

class UIAnchoredRect;
class UIPanel;

class UIDragObject : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIDragObject, VornaEngine::GameBehaviour)
public:
    // The momentum's damping strength, while held and after release.
    static constexpr float kDamping = 9.0f;
    // Below this length the momentum counts as spent.
    static constexpr float kRestLength = 0.0001f;

    VornaEngine::Vector3 GetDragMovement() const { return dragAxes; }
    void SetDragMovement(const VornaEngine::Vector3& value) { dragAxes = value; }

    void OnEnable();
    void OnDisable();
    void OnPress(bool pressed);
    void OnDrag(VornaEngine::Vector2 delta);
    void OnScroll(float delta);
    void LateUpdate();

    void FindPanel();
    void UpdateBounds();
    // Moves the target by a world delta; inside a panel on whole units of the parent's space.
    void Move(const VornaEngine::Vector3& worldDelta);
    void CancelMovement();
    void CancelSpring();

    Managed::Ref<VornaEngine::Transform> target;
    Managed::Ref<UIPanel> panelRegion;
    VornaEngine::Vector3 scrollMomentum{};
    bool keepInsidePanel = false;
    Managed::Ref<UIAnchoredRect> contentRect;
    int32_t dragEffect = 2;
    float momentumFactor = 35.0f;
    VornaEngine::Vector3 dragAxes{1.0f, 1.0f, 0.0f};
    // Obsolete: turned into scrollMomentum on enable.
    float legacyWheelFactor = 0.0f;

    VornaEngine::Plane plane{};
    VornaEngine::Vector3 targetPosition{};
    VornaEngine::Vector3 lastPointerPoint{};
    VornaEngine::Vector3 momentum{};
    VornaEngine::Vector3 wheelAccumulator{};
    VornaEngine::Bounds bounds{};
    int32_t touchID = 0;
    bool started = false;
    bool pressed = false;

private:
    bool CanDrag();
    // Keeps the target inside the panel; a moved or sprung target loses its momentum.
    bool KeepInside(bool immediate);
};
