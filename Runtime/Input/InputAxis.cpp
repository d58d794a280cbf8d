/*
 * Turns raw input into an axis value by one of three routes: a joystick value is scaled and passed
 * through the dead zone, a mouse delta is only scaled, and keys move the value kept from the
 * previous update. The raw value is stored beside it without scaling or smoothing.
 */
#include "Runtime/Input/InputAxis.h"

#include <algorithm>

#include "Runtime/Input/InputManager.h"

namespace
{
float JoystickValue(float x, float dead)
{
    if (x > 1.0f)
        return 1.0f;
    if (x < -1.0f)
        return -1.0f;
    if (-dead < x && x < dead)
        return 0.0f;
    // A dead zone of exactly 1 leaves only |x| = 1, which would divide 0 by 0.
    const float range = 1.0f - dead;
    if (range == 0.0f)
        return 0.0f;
    // Rescales what lies beyond the dead zone so the output starts from 0 at its edge: with dead
    // 0.19, x = 0.595 gives 0.405 / 0.81 = 0.5.
    return x > 0.0f ? (x - dead) / range : -((-x - dead) / range);
}

float MouseValue(int32_t axis, const InputManager& input)
{
    switch (axis)
    {
    case 0:
        return input.GetMouseDelta().x;
    case 1:
        return input.GetMouseDelta().y;
    case 3:
        return input.GetScrollDelta().x;
    default:
        return input.GetScrollDelta().y;
    }
}
}

void InputAxis::Update(float deltaTime, const InputManager& input)
{
    // Takes the inversion off the stored value so that the key smoothing below works in the
    // direction of the buttons; it is put back at the end.
    if (m_Invert)
        m_Value = -m_Value;

    if (m_Type == kInputAxisJoystick)
    {
        const float v = input.GetJoystickAxis(m_JoyNum, m_Axis);
        m_RawValue = v;
        m_Value = JoystickValue(m_Sensitivity * v, m_Dead);
    }
    else if (m_Type == kInputAxisMouseMovement)
    {
        const float v = MouseValue(m_Axis, input);
        m_RawValue = v;
        m_Value = m_Sensitivity * v;
    }
    else if (m_Type == kInputAxisKeyOrMouseButton)
    {
        const bool positive = input.GetKey(m_PositiveButton) || input.GetKey(m_AltPositiveButton);
        const bool negative = input.GetKey(m_NegativeButton) || input.GetKey(m_AltNegativeButton);
        m_RawValue = 0.0f;
        // Opposite keys held together freeze the value where it is, while the raw value reads 0.
        if (positive && negative)
        {
        }
        else if (positive)
        {
            if (m_Snap && m_Value < 0.0f)
                m_Value = 0.0f;
            else
            {
                // While the value is still on the far side of 0, gravity helps: from -0.9, with
                // both speeds 3 and a step of 0.1 s, it reaches -0.6, then -0.3.
                m_Value += deltaTime * m_Sensitivity;
                if (m_Value < 0.0f)
                    m_Value += deltaTime * m_Gravity;
            }
            m_Value = std::min(m_Value, 1.0f);
            m_RawValue = 1.0f;
        }
        else if (negative)
        {
            if (m_Snap && m_Value > 0.0f)
                m_Value = 0.0f;
            else
            {
                m_Value -= deltaTime * m_Sensitivity;
                if (m_Value > 0.0f)
                    m_Value -= deltaTime * m_Gravity;
            }
            m_Value = std::max(m_Value, -1.0f);
            m_RawValue = -1.0f;
        }
        else if (m_Gravity != 0.0f)
        {
            const float step = deltaTime * m_Gravity;
            if (m_Value > 0.0f)
                m_Value = std::max(m_Value - step, 0.0f);
            else if (m_Value < 0.0f)
                m_Value = std::min(m_Value + step, 0.0f);
        }
    }

    if (m_Invert)
    {
        m_Value = -m_Value;
        m_RawValue = -m_RawValue;
    }
}
