// Sliders and scroll bars: VornaEngine.SliderHandler interprets one event for one slider
// (drags of the thumb, trough paging with timed repetition, drawing), VornaEngine.SliderState
// keeps a slider's drag between events. Scroll bars are sliders between repeating arrow buttons
// (their members live on VornaEngine.GUI).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VornaEngine
{
class GUIStyle;

// The drag state of one slider, kept as a state object under its control ID.
class SliderState : public System::Object
{
    VORNA_CLASS(SliderState, System::Object)
public:
    float m_DragStartPos;
    float m_DragStartValue;
    bool m_IsDragging;
};

// Built anew for every call and passed by value.
struct SliderHandler
{
    Rect position;
    float currentValue;
    float size;
    float start;
    float end;
    GUIStyle* slider;
    GUIStyle* thumb;
    bool horizontal;
    int32_t id;

    float ProcessEvent();

    float ThumbSize() const;
    float PixelsPerUnit() const;
    float Clamp(float value) const;
    Rect ThumbRect() const;
    // The thumb rectangle grown to at least 12 points each way about its centre.
    Rect ThumbHitRect() const;
    float MousePosition() const;
    float ValueForCurrentMousePosition() const;
    int32_t CurrentScrollTroughSide() const;
    float PageMovementValue() const;
    bool SupportsPageMovements() const;
    bool IsEmptySlider() const { return start == end; }

private:
    float OnMouseDown();
    float OnMouseDrag();
    float OnMouseUp();
    float OnRepaint();
    SliderState& State() const;
    void StartDraggingWithValue(float dragStartValue) const;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::SliderHandler)
