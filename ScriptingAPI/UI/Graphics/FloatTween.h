// VornaEngine.UI.FloatTween: one number animation as a record (start, end, length, unscaled
// time), each value raised on its one-argument event.
#pragma once

#include "ScriptingAPI/UI/Graphics/TweenRecord.h"

namespace VornaEngine::UI
{
class FloatTweenEvent : public Events::PersistentEventOf<float>
{
    VORNA_CLASS(FloatTweenEvent, Events::PersistentEventOf<float>)
};

struct FloatTween : TweenRecord<FloatTween, float, FloatTweenEvent>
{
    Managed::Ref<FloatTweenEvent> m_Target;
    float m_FromValue = 0.0f;
    float m_ToValue = 0.0f;
    float m_Length = 0.0f;
    bool m_UnscaledTime = false;

    float GetStartValue() const { return m_FromValue; }
    void SetStartValue(float value) { m_FromValue = value; }
    float GetTargetValue() const { return m_ToValue; }
    void SetTargetValue(float value) { m_ToValue = value; }
    // The value at the progress (clamped to [0, 1]) raised on the event; nothing without one.
    void ApplyProgress(float progress);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::FloatTween)
