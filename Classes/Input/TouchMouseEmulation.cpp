// The touch table's mouse emulation: mouse buttons 0-2 as the first active touches, the mouse
// position as the average of the published direct touches, and the GUI's mouse events.
#include <cfloat>

#include "Classes/Input/TouchTable.h"
#include "Platform/Shell/ShellTouch.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/InputEventQueue.h"

void TouchTable::EmulateMouse(InputManager& input, InputEventQueue& queue, TouchScreenSize screen)
{
    const uint32_t active = GetActiveTouchCount();
    bool down[3];
    for (uint32_t i = 0; i < 3; ++i)
    {
        down[i] = i < active;
        if (!input.GetTouchesEmulateMouse())
            continue;
        if (down[i])
            input.SetKeyState(kMouseButtonKeyCode + int32_t(i), true);
        else if (i < m_PreviousActiveCount)
            input.SetKeyState(kMouseButtonKeyCode + int32_t(i), false);
    }
    m_PreviousActiveCount = active;

    // The average is over the touches summed: indirect touches neither move nor dilute it.
    Vector2f sum;
    uint32_t summed = 0;
    for (uint32_t i = 0; i < m_PublishedCount; ++i)
        if (m_Published[i].type != kShellTouchIndirect)
        {
            sum = Vector2f(sum.x + m_Published[i].position.x, sum.y + m_Published[i].position.y);
            ++summed;
        }
    if (summed > 0)
    {
        const float scale = 1.0f / float(summed);
        const Vector2f position(sum.x * scale, sum.y * scale);
        input.SetMousePosition(position);
        input.SetMouseDelta(Vector2f(position.x - m_LastMousePosition.x, position.y - m_LastMousePosition.y));
        input.SetScrollDelta(Vector2f());
        m_LastMousePosition = position;
    }

    const Vector2f& delta = input.GetMouseDelta();
    const Vector2f& scroll = input.GetScrollDelta();
    if (delta.x * delta.x + delta.y * delta.y + scroll.x * scroll.x + scroll.y * scroll.y > 1e-6f)
    {
        int32_t type = kInputEventMouseMove;
        int32_t button = 0;
        if (down[0] && m_PreviousButtonDown[0])
            type = kInputEventMouseDrag;
        if (down[1] && m_PreviousButtonDown[1])
        {
            type = kInputEventMouseDrag;
            button = 1;
        }
        PostMouseEvent(input, queue, screen, type, button, active);
    }
    for (int32_t b = 0; b < 2; ++b)
        if (down[b] != m_PreviousButtonDown[b])
            PostMouseEvent(input, queue, screen, down[b] ? kInputEventMouseDown : kInputEventMouseUp, b, active);
    m_PreviousButtonDown[0] = down[0];
    m_PreviousButtonDown[1] = down[1];
}

void TouchTable::PostMouseEvent(InputManager& input, InputEventQueue& queue, TouchScreenSize screen, int32_t type, int32_t button,
                                uint32_t activeCount)
{
    InputEvent event(0);
    event.type = type;
    event.button = button;
    const Vector2f& position = input.GetMousePosition();
    // The GUI's origin is the top left.
    event.mousePosition = Vector2f(position.x, screen.height - position.y);
    event.delta = input.GetMouseDelta();
    event.pressure = 1.0f;
    int32_t clicks = 1;
    for (uint32_t i = 0; i < activeCount && i < m_PublishedCount; ++i)
        clicks = m_Published[i].tapCount > clicks ? m_Published[i].tapCount : clicks;
    event.clickCount = clicks;
    queue.PushEvent(event);
    if (type != kInputEventMouseUp)
        return;
    // An up far off screen tells the GUI that no control is under the finger any more.
    InputEvent offScreen(0);
    offScreen.type = kInputEventMouseUp;
    offScreen.mousePosition = Vector2f(FLT_MAX, FLT_MAX);
    queue.PushEvent(offScreen);
}
