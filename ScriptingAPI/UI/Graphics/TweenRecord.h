// What the colour and the number tween share as records: how long they last, whether they follow
// unscaled time and the event their values go to, made on first use. A field-less base over the
// tween's own fields (m_Target, m_Length, m_UnscaledTime), so each record keeps its managed layout.
#pragma once

#include "ScriptingAPI/Events/GenericEvents.h"

namespace VornaEngine::UI
{
template<class Tween, class Value, class Event>
struct TweenRecord
{
    float GetDuration() const { return Self().m_Length; }
    void SetDuration(float value) { Self().m_Length = value; }
    bool GetIgnoreTimeScale() const { return Self().m_UnscaledTime; }
    void SetIgnoreTimeScale(bool value) { Self().m_UnscaledTime = value; }
    float GetLength() const { return Self().m_Length; }
    bool UsesUnscaledTime() const { return Self().m_UnscaledTime; }
    bool HasTarget() const { return bool(Self().m_Target); }

    // Makes the event on first use.
    void AddValueListener(Events::EventCallbackOf<Value>* callback)
    {
        Managed::Ref<Event>& target = Self().m_Target;
        if (!target)
            target = Managed::New<Event>();
        target->AddListener(callback);
    }

private:
    Tween& Self() { return static_cast<Tween&>(*this); }
    const Tween& Self() const { return static_cast<const Tween&>(*this); }
};
}

// The registrations of the record's members above, then the tween's own ApplyProgress.
#define VORNA_UI_TWEEN_RECORD_METHODS()                                  \
    VORNA_NAMED_METHOD("get_duration", GetDuration);                     \
    VORNA_NAMED_METHOD("set_duration", SetDuration);                     \
    VORNA_NAMED_METHOD("get_ignoreTimeScale", GetIgnoreTimeScale);       \
    VORNA_NAMED_METHOD("set_ignoreTimeScale", SetIgnoreTimeScale);       \
    VORNA_METHOD(GetLength);                                             \
    VORNA_METHOD(UsesUnscaledTime);                                      \
    VORNA_METHOD(HasTarget);                                             \
    VORNA_METHOD(AddValueListener);                                      \
    VORNA_METHOD(ApplyProgress)
