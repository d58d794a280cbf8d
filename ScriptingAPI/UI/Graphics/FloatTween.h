// VornaEngine.UI.FloatTween: one number animation as a record (start, end, length, unscaled
// time), each value raised on its one-argument event.
#pragma once

#include "ScriptingAPI/Events/GenericEvents.h"

namespace VornaEngine::UI
{
class FloatTweenEvent : public Events::PersistentEventOf<float>
{
    VORNA_CLASS(FloatTweenEvent, Events::PersistentEventOf<float>)
};

struct FloatTween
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
    float GetDuration() const { return m_Length; }
    void SetDuration(float value) { m_Length = value; }
    bool GetIgnoreTimeScale() const { return m_UnscaledTime; }
    void SetIgnoreTimeScale(bool value) { m_UnscaledTime = value; }
    float GetLength() const { return m_Length; }
    bool UsesUnscaledTime() const { return m_UnscaledTime; }
    bool HasTarget() const { return bool(m_Target); }

    // Makes the event on first use.
    void AddValueListener(Events::EventCallbackOf<float>* callback);
    // The value at the progress (clamped to [0, 1]) raised on the event; nothing without one.
    void ApplyProgress(float progress);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::FloatTween)
