// UICamera.TouchRecord: the event camera's record of one pointer (a touch, a mouse button or
// the controller): where it is, what is under it and what it pressed or drags.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Vector2.h"

class UICameraTouchRecord : public System::Object
{
    VORNA_CLASS(UICameraTouchRecord, System::Object)
public:
    enum ClickMode : int32_t
    {
        None = 0,
        Always = 1,
        UntilMoved = 2,
    };

    VornaEngine::Vector2 position{};
    VornaEngine::Vector2 lastPosition{};
    VornaEngine::Vector2 delta{};
    VornaEngine::Vector2 totalDelta{};
    Managed::Ref<VornaEngine::Camera> pressCamera;
    Managed::Ref<VornaEngine::GameObject> lastObject;
    Managed::Ref<VornaEngine::GameObject> currentObject;
    Managed::Ref<VornaEngine::GameObject> pressedObject;
    Managed::Ref<VornaEngine::GameObject> draggedObject;
    float pressTime = 0.0f;
    float clickTime = 0.0f;
    int32_t clickMode = Always;
    bool justBegan = true;
    bool pressStarted = false;
    bool dragStarted = false;
    int32_t framesToIgnoreDelta = 0;

    // Unscaled seconds since the press.
    float GetHeldTime() const;
    // The object under the pointer is a UI object.
    bool GetOverUI() const { return IsUIObject(currentObject.Get()); }
    // Not the fallback receiver, and with a UI root on it or above.
    static bool IsUIObject(VornaEngine::GameObject* gameObject);
};
