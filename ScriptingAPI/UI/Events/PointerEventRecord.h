// VornaEngine.UI.PointerEventRecord: the event data of one pointer (a mouse button or a touch
// finger), kept by an input module for as long as the pointer exists and handed to every
// pointer event and to the raycasters.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/UI/Events/EventData.h"
#include "ScriptingAPI/UI/Events/RaycastResult.h"

namespace VornaEngine::UI
{
// The values equal the button numbers with which the input module polls the mouse. A touch is
// reported as the left button.
enum PointerButton : int32_t
{
    kPointerLeft = 0,
    kPointerRight = 1,
    kPointerMiddle = 2,
};

// The module looks a record up by m_PointerKey and reuses it from frame to frame, so fields keep
// their values until something resets them. Press state is set on a press and cleared on the
// release.
class PointerEventRecord : public SelectionEventData
{
    VORNA_CLASS(PointerEventRecord, SelectionEventData)
public:
    using ObjectList = System::Collections::Generic::List<Managed::Ref<GameObject>>;
    void Construct(EventSystem* system);
    static Managed::Ref<PointerEventRecord> Make(EventSystem* system);

    // A new value moves the old press target into the previous one; the same object changes nothing.
    void SetPressTarget(GameObject* target);
    GameObject* GetPressTarget() const { return m_PressTarget.Get(); }
    // The squared length is enough to tell movement from rest and spares the root: (3, 4) gives
    // 25, and only a zero movement gives false.
    bool IsMoving() const { return m_MoveDelta.x * m_MoveDelta.x + m_MoveDelta.y * m_MoveDelta.y > 0.0f; }
    // Both cameras are null when the hit in question has no live raycaster.
    Managed::Ref<Camera> EnterCamera() const;
    Managed::Ref<Camera> PressCamera() const;
    core::string DebugText() const;
    Managed::Ref<System::String> ToString() const { return System::String::New(DebugText()); }
    void SetRawPressTarget(GameObject* target) { m_RawPressTarget = target; }

    // The read and write properties of the other fields.
#define VORNA_UI_OBJECT_PROPERTY(Name)                             \
    GameObject* Get##Name() const { return m_##Name.Get(); }       \
    void Set##Name(GameObject* value) { m_##Name = value; }
// The getter returns a copy, so changing a returned hit or vector does not change the record; it
// must be set again.
#define VORNA_UI_VALUE_PROPERTY(Name, Type)                        \
    Type Get##Name() const { return m_##Name; }                    \
    void Set##Name(Type value) { m_##Name = value; }
    VORNA_UI_OBJECT_PROPERTY(EnterTarget)
    VORNA_UI_OBJECT_PROPERTY(PreviousPressTarget)
    VORNA_UI_OBJECT_PROPERTY(DragTarget)
    VORNA_UI_VALUE_PROPERTY(CurrentHit, RaycastResult)
    VORNA_UI_VALUE_PROPERTY(PressHit, RaycastResult)
    VORNA_UI_VALUE_PROPERTY(ClickEligible, bool)
    VORNA_UI_VALUE_PROPERTY(PointerKey, int32_t)
    VORNA_UI_VALUE_PROPERTY(ScreenPosition, Vector2)
    VORNA_UI_VALUE_PROPERTY(MoveDelta, Vector2)
    VORNA_UI_VALUE_PROPERTY(PressScreenPosition, Vector2)
    VORNA_UI_VALUE_PROPERTY(LastClickTime, float)
    VORNA_UI_VALUE_PROPERTY(ClickSeries, int32_t)
    VORNA_UI_VALUE_PROPERTY(ScrollAmount, Vector2)
    VORNA_UI_VALUE_PROPERTY(ApplyDragDistance, bool)
    VORNA_UI_VALUE_PROPERTY(IsDragging, bool)
    VORNA_UI_VALUE_PROPERTY(PointerButton, PointerButton)
#undef VORNA_UI_OBJECT_PROPERTY
#undef VORNA_UI_VALUE_PROPERTY

    Managed::Ref<GameObject> m_PressTarget;
    Managed::Ref<ObjectList> m_HoverChain;
    // The object the pointer is over, as far as enter and exit events have been handled; null
    // means it is over none.
    Managed::Ref<GameObject> m_EnterTarget;
    // Compared with the next pressed object to decide whether a click series goes on.
    Managed::Ref<GameObject> m_PreviousPressTarget;
    // The object actually hit by the press, while m_PressTarget is the one that receives the press
    // or click for it.
    Managed::Ref<GameObject> m_RawPressTarget;
    Managed::Ref<GameObject> m_DragTarget;
    // Replaced by each cast, while m_PressHit keeps a copy from the moment of the press.
    RaycastResult m_CurrentHit;
    RaycastResult m_PressHit;
    // Set by a press; cleared by the release, or earlier when a drag on another object takes over.
    bool m_ClickEligible = false;
    int32_t m_PointerKey = -1;
    Vector2 m_ScreenPosition{};
    Vector2 m_MoveDelta{};
    // The fixed start point from which the drag distance is measured.
    Vector2 m_PressScreenPosition{};
    Vector3 m_WorldHitPoint{};
    Vector3 m_WorldHitNormal{};
    // In unscaled time, so a changed or stopped time scale does not affect the click series.
    float m_LastClickTime = 0.0f;
    // 1 for a first press, 2 for a quick second one on the same target, and so on.
    int32_t m_ClickSeries = 0;
    Vector2 m_ScrollAmount{};
    // When false, a drag starts with the first movement, whatever its distance.
    bool m_ApplyDragDistance = true;
    bool m_IsDragging = false;
    PointerButton m_PointerButton = kPointerLeft;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::PointerButton)
