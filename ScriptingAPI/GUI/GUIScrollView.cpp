/*
 * Opens and closes scroll views. Begin loads the state kept for its control ID, pushes it on a
 * shared stack, decides which bars fit, runs them and pushes a clip shifted by the scroll
 * position; End pops both and handles the wheel. Begins and ends must therefore pair up and nest.
 * A wheel scroll found in End cannot reach the caller there, so it waits in the state until the
 * next Begin for the same ID returns it.
 */
#include "ScriptingAPI/GUI/GUIScrollView.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIStateObjects.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace VornaEngine
{
Managed::Ref<System::Object> GUI::s_ScrollViewStates;

namespace guiscrollview
{
constexpr float kWheelStep = 20.0f;

ObjectStack& States()
{
    if (!GUI::s_ScrollViewStates)
        GUI::s_ScrollViewStates = Managed::New<ObjectStack>();
    return *static_cast<ObjectStack*>(GUI::s_ScrollViewStates.Get());
}

GUIStyle& Checked(GUIStyle* style)
{
    if (style == nullptr)
        Managed::ThrowNullReference();
    return *style;
}

// The IDs a bar takes in the events where it runs, so IDs stay aligned whether it shows or not.
void ReserveBarIDs()
{
    GUIUtility::GetControlID(GUI::SliderHint(), kFocusPassive);
    GUIUtility::GetControlID(GUI::RepeatButtonHint(), kFocusPassive);
    GUIUtility::GetControlID(GUI::RepeatButtonHint(), kFocusPassive);
}

// Below 0 gives 0; otherwise above the bound gives the bound (which may be negative).
float ClampLowFirst(float value, float upper)
{
    // The order matters when the content is smaller than the visible area. With content 100 and
    // visible 150 the bound is -50: a value of -5 gives 0, while 10 gives -50.
    return value < 0.0f ? 0.0f : (value > upper ? upper : value);
}
}

Vector2 GUI::BeginScrollViewCore(const Rect& position, const Vector2& scrollPosition, const Rect& viewRect, bool alwaysShowHorizontal,
                                 bool alwaysShowVertical, GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                                 GUIStyle* background)
{
    GUIUtility::CheckInsideGuiPass();
    const int32_t id = GUIUtility::GetControlID(ScrollViewHint(), kFocusPassive);
    auto& state = *static_cast<ScrollRegionState*>(GUIStateObjects::GetStateObject(ScrollRegionState::StaticClass().GetTypeObject(), id));
    Vector2 scroll = scrollPosition;
    // A wheel scroll stored by the last EndScrollViewCore replaces the caller's position once.
    // Clearing the flag lets the caller's own value count again from the next event on.
    if (state.m_Apply)
    {
        scroll = state.m_ScrollPosition;
        state.m_Apply = false;
    }
    state.m_Position = position;
    state.m_ScrollPosition = scroll;
    state.m_ViewRect = viewRect;
    // Starts at full size, as if no bar showed. Layout and used events leave it so; in the others
    // each bar placed below takes its share.
    state.m_VisibleRect = Rect{viewRect.x, viewRect.y, position.width, position.height};
    guiscrollview::States().Push(&state);

    Rect clip = position;
    Event& current = Event::GetCurrentChecked();
    const int32_t type = current.GetType();
    // Bars do not run in the layout event, but their IDs are taken for both directions, so
    // controls after the view get the same IDs as in later events. A used event takes none.
    if (type == kEventLayout)
    {
        guiscrollview::ReserveBarIDs();
        guiscrollview::ReserveBarIDs();
    }
    else if (type != kEventUsed)
    {
        GUIStyle& horizontal = guiscrollview::Checked(horizontalScrollbar);
        GUIStyle& vertical = guiscrollview::Checked(verticalScrollbar);
        GUIStyle& back = guiscrollview::Checked(background);
        // The visible area and the clip both lose the bar and its margin.
        const auto placeHorizontal = [&] {
            const float taken = horizontal.GetFixedHeight() + float(horizontal.GetMargin()->GetTop());
            state.m_VisibleRect.height = position.height - taken;
            clip.height -= taken;
        };
        // Each bar takes room from the other direction, so the horizontal need is tested twice.
        // Take a 100 by 100 position, a 95 by 150 view and bars that take 15 each: 95 fits in 100,
        // but 150 does not, so the vertical bar cuts the clip width to 85. Now 95 no longer fits,
        // and the horizontal bar is placed after all, leaving a clip of 85 by 85.
        bool needHorizontal = alwaysShowHorizontal || viewRect.width > clip.width;
        if (needHorizontal)
            placeHorizontal();
        const bool needVertical = alwaysShowVertical || viewRect.height > clip.height;
        if (needVertical)
        {
            const float taken = vertical.GetFixedWidth() + float(vertical.GetMargin()->GetLeft());
            state.m_VisibleRect.width = position.width - taken;
            clip.width -= taken;
            if (!needHorizontal && viewRect.width > clip.width)
            {
                needHorizontal = true;
                placeHorizontal();
            }
        }
        GUIStyle* none = GUIStyle::GetNone();
        if (type == kEventRepaint && &back != none)
            back.DrawWithFlags(position, position.ContainsPoint(current.GetMousePosition()), false, needHorizontal && needVertical, false);
        if (needHorizontal && &horizontal != none)
        {
            // The bar sits on the bottom edge of the position but is only as wide as the clip,
            // which leaves the corner free when both bars show. Its page size is capped at the
            // view's width, so it never exceeds the range.
            scroll.x = HorizontalScrollbarInRect(Rect{position.x, position.GetYMax() - horizontal.GetFixedHeight(), clip.width, horizontal.GetFixedHeight()},
                                                 scroll.x, Mathf::MinFloat(clip.width, viewRect.width), 0.0f, viewRect.width, &horizontal);
        }
        else
        {
            guiscrollview::ReserveBarIDs();
            // With a real bar style, no bar means that everything fits, so the scroll returns to
            // 0. With the none style the view can still be scrolled without a bar: a view 300 wide
            // in a position of 100 keeps values from 0 to 200.
            scroll.x = &horizontal != none ? 0.0f : Mathf::ClampFloat(scroll.x, 0.0f, Mathf::MaxFloat(viewRect.width - position.width, 0.0f));
        }
        if (needVertical && &vertical != none)
        {
            scroll.y = VerticalScrollbarInRect(Rect{clip.GetXMax() + float(vertical.GetMargin()->GetLeft()), clip.y, vertical.GetFixedWidth(), clip.height},
                                               scroll.y, Mathf::MinFloat(clip.height, viewRect.height), 0.0f, viewRect.height, &vertical);
        }
        else
        {
            guiscrollview::ReserveBarIDs();
            scroll.y = &vertical != none ? 0.0f : Mathf::ClampFloat(scroll.y, 0.0f, Mathf::MaxFloat(viewRect.height - position.height, 0.0f));
        }
    }
    // The offset brings the view's origin plus the scroll to the clip's corner, rounded to whole
    // units: scroll 30.4 with a view x of 10 gives -40.
    GUIClip::PushClip(clip, Vector2{Mathf::RoundFloat(-scroll.x - viewRect.x), Mathf::RoundFloat(-scroll.y - viewRect.y)}, Vector2{0.0f, 0.0f},
                      false);
    return scroll;
}

void GUI::EndScrollViewCore(bool handleScrollWheel)
{
    GUIUtility::CheckInsideGuiPass();
    ObjectStack& states = guiscrollview::States();
    System::Object* top = states.Peek();
    ScrollRegionState* state = Managed::Cast<ScrollRegionState>(top);
    if (state == nullptr)
        Managed::Raise<System::InvalidCastException>("The open scroll view's state is of another class.");
    // Keeps the state referenced after it leaves the stack, since it is still written below.
    Managed::Ref<ScrollRegionState> held = state;
    // The clip goes before the pointer is read, because m_Position was given in the coordinates
    // outside it.
    GUIClip::Pop();
    states.Pop();
    Event& current = Event::GetCurrentChecked();
    if (!handleScrollWheel || current.GetType() != kEventScrollWheel || !held->m_Position.ContainsPoint(current.GetMousePosition()))
        return;
    const Vector2 delta = current.GetMouseDelta();
    // A wheel delta of 3 moves by 60. From 170, in a view of 300 with 100 visible, that would be
    // 230 and is held at 200.
    held->m_ScrollPosition.x = guiscrollview::ClampLowFirst(held->m_ScrollPosition.x + delta.x * guiscrollview::kWheelStep,
                                                           held->m_ViewRect.width - held->m_VisibleRect.width);
    held->m_ScrollPosition.y = guiscrollview::ClampLowFirst(held->m_ScrollPosition.y + delta.y * guiscrollview::kWheelStep,
                                                           held->m_ViewRect.height - held->m_VisibleRect.height);
    held->m_Apply = true;
    // Marks the event as used, so an enclosing scroll view, which ends later, does not scroll as
    // well.
    current.Use();
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUI::ScrollRegionState, "VornaEngine", "ScrollRegionState", VornaEngine::GetEngineAssembly,
                  Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::GUI);
    VORNA_NAMED_FIELD("position", m_Position);
    VORNA_NAMED_FIELD("visibleRect", m_VisibleRect);
    VORNA_NAMED_FIELD("viewRect", m_ViewRect);
    VORNA_NAMED_FIELD("scrollPosition", m_ScrollPosition);
    VORNA_NAMED_FIELD("apply", m_Apply);
VORNA_CLASS_END
