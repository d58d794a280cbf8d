#include "ScriptingAPI/GUI/SliderHandler.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIStateObjects.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace VornaEngine
{
namespace sliderhandler
{
constexpr float kMinimumThumbHitSize = 12.0f;
constexpr float kPageFactor = 0.9f;

// Grows one extent to the minimum about its centre.
void Widen(float& origin, float& extent)
{
    if (extent >= kMinimumThumbHitSize)
        return;
    origin -= (kMinimumThumbHitSize - extent) * 0.5f;
    extent = kMinimumThumbHitSize;
}
}

float SliderHandler::ThumbSize() const
{
    if (horizontal)
        return thumb->GetFixedWidth() != 0.0f ? thumb->GetFixedWidth() : float(thumb->GetPadding()->GetHorizontal());
    return thumb->GetFixedHeight() != 0.0f ? thumb->GetFixedHeight() : float(thumb->GetPadding()->GetVertical());
}

float SliderHandler::PixelsPerUnit() const
{
    RectOffset& padding = *slider->GetPadding();
    const float track = horizontal ? position.width - float(padding.GetHorizontal()) : position.height - float(padding.GetVertical());
    return (track - ThumbSize()) / (end - start);
}

float SliderHandler::Clamp(float value) const
{
    return Mathf::ClampFloat(value, Mathf::MinFloat(start, end), Mathf::MaxFloat(start, end) - size);
}

Rect SliderHandler::ThumbRect() const
{
    RectOffset& padding = *slider->GetPadding();
    const float ppu = PixelsPerUnit();
    const float value = Clamp(currentValue);
    if (horizontal)
    {
        if (start < end)
            return Rect{position.x + (value - start) * ppu + float(padding.GetLeft()), position.y + float(padding.GetTop()),
                        size * ppu + ThumbSize(), position.height - float(padding.GetVertical())};
        return Rect{position.x + (value + size - start) * ppu + float(padding.GetLeft()), position.y, ThumbSize() - size * ppu,
                    position.height};
    }
    const float x = position.x + float(padding.GetLeft());
    const float width = position.width - float(padding.GetHorizontal());
    if (start < end)
        return Rect{x, position.y + (value - start) * ppu + float(padding.GetTop()), width, size * ppu + ThumbSize()};
    return Rect{x, position.y + (value + size - start) * ppu + float(padding.GetTop()), width, ThumbSize() - size * ppu};
}

Rect SliderHandler::ThumbHitRect() const
{
    Rect rect = ThumbRect();
    sliderhandler::Widen(rect.x, rect.width);
    sliderhandler::Widen(rect.y, rect.height);
    return rect;
}

float SliderHandler::MousePosition() const
{
    const Vector2 pointer = Event::GetCurrentChecked().GetMousePosition();
    return horizontal ? pointer.x - position.x : pointer.y - position.y;
}

float SliderHandler::ValueForCurrentMousePosition() const
{
    const Rect thumbRect = ThumbRect();
    const float extent = horizontal ? thumbRect.width : thumbRect.height;
    return start + (MousePosition() - extent * 0.5f) / PixelsPerUnit() - size * 0.5f;
}

int32_t SliderHandler::CurrentScrollTroughSide() const
{
    const Vector2 pointer = Event::GetCurrentChecked().GetMousePosition();
    const Rect thumbRect = ThumbRect();
    return (horizontal ? pointer.x > thumbRect.x : pointer.y > thumbRect.y) ? 1 : -1;
}

float SliderHandler::PageMovementValue() const
{
    const Rect thumbRect = ThumbRect();
    const float boundary = horizontal ? thumbRect.GetXMax() - position.x : thumbRect.GetYMax() - position.y;
    const float step = (start > end ? -1.0f : 1.0f) * size * sliderhandler::kPageFactor;
    return Clamp(MousePosition() > boundary ? currentValue + step : currentValue - step);
}

bool SliderHandler::SupportsPageMovements() const
{
    return size != 0.0f && GUI::GetUsePageScrollbars();
}

SliderState& SliderHandler::State() const
{
    return *static_cast<SliderState*>(GUIStateObjects::GetStateObject(SliderState::StaticClass().GetTypeObject(), id));
}

void SliderHandler::StartDraggingWithValue(float dragStartValue) const
{
    SliderState& state = State();
    state.m_DragStartPos = MousePosition();
    state.m_DragStartValue = dragStartValue;
    state.m_IsDragging = true;
}

float SliderHandler::ProcessEvent()
{
    if (slider == nullptr || thumb == nullptr)
        return currentValue;
    switch (Event::GetCurrentChecked().GetTypeForControl(id))
    {
        case kEventMouseDown: return OnMouseDown();
        case kEventMouseDrag: return OnMouseDrag();
        case kEventMouseUp: return OnMouseUp();
        case kEventRepaint: return OnRepaint();
        default: return currentValue;
    }
}

float SliderHandler::OnMouseDown()
{
    Event& current = Event::GetCurrentChecked();
    if (!position.ContainsPoint(current.GetMousePosition()) || IsEmptySlider())
        return currentValue;
    GUI::s_ScrollTroughSide = 0;
    GUIUtility::SetHotControl(id);
    current.Use();
    if (ThumbHitRect().ContainsPoint(current.GetMousePosition()))
    {
        StartDraggingWithValue(Clamp(currentValue));
        return currentValue;
    }
    GUI::SetChanged(true);
    if (SupportsPageMovements())
    {
        State().m_IsDragging = false;
        GUI::s_NextScrollStepTime = GUI::Now() + GUI::kScrollFirstDelayTicks;
        GUI::s_ScrollTroughSide = CurrentScrollTroughSide();
        return PageMovementValue();
    }
    const float value = ValueForCurrentMousePosition();
    StartDraggingWithValue(value);
    return Clamp(value);
}

float SliderHandler::OnMouseDrag()
{
    SliderState& state = State();
    if (GUIUtility::GetHotControl() != id || !state.m_IsDragging)
        return currentValue;
    GUI::SetChanged(true);
    Event::GetCurrentChecked().Use();
    return Clamp(state.m_DragStartValue + (MousePosition() - state.m_DragStartPos) / PixelsPerUnit());
}

float SliderHandler::OnMouseUp()
{
    if (GUIUtility::GetHotControl() == id)
    {
        Event::GetCurrentChecked().Use();
        GUIUtility::SetHotControl(0);
    }
    return currentValue;
}

float SliderHandler::OnRepaint()
{
    slider->DrawForControl(position, GUIContent::GetNone(), id, false);
    if (!IsEmptySlider())
        thumb->DrawForControl(ThumbRect(), GUIContent::GetNone(), id, false);
    const Vector2 pointer = Event::GetCurrentChecked().GetMousePosition();
    if (GUIUtility::GetHotControl() != id || !position.ContainsPoint(pointer) || IsEmptySlider())
        return currentValue;
    if (ThumbRect().ContainsPoint(pointer))
    {
        // The trough paging has reached the pointer.
        if (GUI::s_ScrollTroughSide != 0)
            GUIUtility::SetHotControl(0);
        return currentValue;
    }
    GUI::InternalRepaintEditorWindow();
    const int64_t now = GUI::Now();
    if (now < GUI::s_NextScrollStepTime || CurrentScrollTroughSide() != GUI::s_ScrollTroughSide)
        return currentValue;
    GUI::s_NextScrollStepTime = now + GUI::kScrollRepeatDelayTicks;
    if (!SupportsPageMovements())
        return Clamp(currentValue);
    State().m_IsDragging = false;
    GUI::SetChanged(true);
    return PageMovementValue();
}
}

VORNA_CLASS_BEGIN(VornaEngine::SliderState, "VornaEngine", "SliderState", VornaEngine::GetEngineAssembly, Managed::kClassSealed)
    VORNA_NAMED_FIELD("dragStartPos", m_DragStartPos);
    VORNA_NAMED_FIELD("dragStartValue", m_DragStartValue);
    VORNA_NAMED_FIELD("isDragging", m_IsDragging);
VORNA_CLASS_END

// The record's styles are borrowed from the caller for one call, so no fields are listed.
VORNA_VALUE_TYPE_BEGIN(VornaEngine::SliderHandler, "VornaEngine", "SliderHandler", VornaEngine::GetEngineAssembly, Managed::kClassSealed)
    VORNA_METHOD(ProcessEvent);
    VORNA_METHOD(ThumbSize);
    VORNA_METHOD(PixelsPerUnit);
    VORNA_METHOD(Clamp);
    VORNA_METHOD(ThumbRect);
    VORNA_METHOD(ThumbHitRect);
    VORNA_METHOD(MousePosition);
    VORNA_METHOD(ValueForCurrentMousePosition);
    VORNA_METHOD(CurrentScrollTroughSide);
    VORNA_METHOD(PageMovementValue);
    VORNA_METHOD(SupportsPageMovements);
    VORNA_METHOD(IsEmptySlider);
VORNA_CLASS_END
