// RigidbodyTouchDrag: the menu preview's swipe and tap. One finger that goes down on the pivot
// object turns the target about the pivot's up axis as it moves sideways; lifted having moved
// less than 5 pixels in all, it tells the main menu the preview was chosen. The menu switches the
// drag on and off; off tweens the target back to its saved pose.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class GameObject;
}
class MainMenu;

class RigidbodyTouchDrag : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RigidbodyTouchDrag, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();
    void SaveRotation();
    void EnableDrag();
    void DisableDragAndRestore();
    Managed::Enumerator SmoothRestore();
    // One frame over the touch list's count and its first touch.
    void Step(int32_t touchCount, int32_t phase, const VornaEngine::Vector2& position, const VornaEngine::Vector2& delta);

    // --- Fields, in declaration order ---
    VornaEngine::Quaternion savedRotation;
    VornaEngine::Vector3 savedPosition;
    bool dragging;
    Managed::Ref<VornaEngine::GameObject> pivotObject;
    float dragAngle;
    Managed::Ref<VornaEngine::GameObject> target;
    Managed::Ref<MainMenu> menu;

private:
    bool TouchHitsPivot(const VornaEngine::Vector2& position);
    void SetColliderEnabled(bool enabled);
};
