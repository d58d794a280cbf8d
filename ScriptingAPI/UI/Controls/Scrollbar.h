// VornaEngine.UI.Scrollbar: a handle of thumbSize of its track at a value from 0 to 1 (snapped to
// stepCount steps). It follows drags of the handle, pages by its size towards a pointer held on
// the track (once at the end of every frame until released or dragged) and steps with key moves
// along its axis; its event carries each new stepped value. The scroll rect drives it.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Controls/AxisControl.h"

namespace VornaEngine::UI
{
enum class ScrollbarDirection : int32_t
{
    Rightward = 0,
    Leftward = 1,
    Upward = 2,
    Downward = 3,
};

// The new stepped value.
class ScrollbarValueEvent : public Events::PersistentEventOf<float>
{
    VORNA_CLASS(ScrollbarValueEvent, Events::PersistentEventOf<float>)
};

class Scrollbar : public AxisControl<Scrollbar>
{
    VORNA_CLASS(Scrollbar, Selectable)
public:
    void Construct();

    RectTransform* GetThumb() const { return m_Thumb.Get(); }
    void SetThumb(RectTransform* value);
    ScrollbarDirection GetBarDirection() const { return m_BarDirection; }
    void SetBarDirection(ScrollbarDirection value);
    float GetCurrentValue() const;
    void SetCurrentValue(float value) { ApplyValue(value, true); }
    float GetThumbSize() const { return m_ThumbSize; }
    // Clamped to [0, 1].
    void SetThumbSize(float value);
    int32_t GetStepCount() const { return m_StepCount; }
    void SetStepCount(int32_t value);
    ScrollbarValueEvent* GetOnValueUpdate() const { return m_OnValueUpdate.Get(); }
    void SetOnValueUpdate(ScrollbarValueEvent* value) { m_OnValueUpdate = value; }
    float GetKeyStep() const { return m_StepCount > 1 ? 1.0f / float(m_StepCount - 1) : 0.1f; }
    int32_t GetAxisIndex() const;
    bool GetIsReversed() const;

    void ApplyValue(float value, bool notify);
    void ApplyValueNotifying(float value) { ApplyValue(value, true); }
    void CacheRectParts();
    void RefreshBarAndThumb();
    void DragToPointer(PointerEventRecord* record);
    void ChangeDirection(ScrollbarDirection direction, bool flipLayout) { ChangeDirectionWith(&Scrollbar::SetBarDirection, direction, flipLayout); }
    // Pages by the handle's size towards the held pointer at the end of every frame.
    Managed::Enumerator RepeatPagingRoutine(Managed::Ref<PointerEventRecord> record);

    void HandlePress(PointerEventRecord* data) override;
    void HandleRelease(PointerEventRecord* data) override;
    void HandleDragStart(PointerEventRecord* data);
    void HandleDrag(PointerEventRecord* data);

    VORNA_UI_QUIET_REBUILD_TARGET()


    Managed::Ref<RectTransform> m_Thumb;
    ScrollbarDirection m_BarDirection = ScrollbarDirection::Rightward;
    float m_CurrentValue = 0.0f;
    float m_ThumbSize = 0.2f;
    int32_t m_StepCount = 0;
    Managed::Ref<ScrollbarValueEvent> m_OnValueUpdate;
    Managed::Ref<RectTransform> m_TrackArea;
    Vector2 m_GrabOffset{};
    LayoutDriverTracker m_DrivenTracker;
    Managed::Ref<Coroutine> m_RepeatRoutine;
    bool m_PagingWhileHeld = false;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::ScrollbarDirection)
