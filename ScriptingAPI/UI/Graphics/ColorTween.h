// VornaEngine.UI.ColorTween: one colour animation as a record: where it starts and ends, how
// long it lasts, whether it follows unscaled time and which channels move. Each value it
// computes goes to its one-argument event, whose listeners apply it.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/UI/Graphics/TweenRecord.h"

namespace VornaEngine::UI
{
class ColorTweenEvent : public Events::PersistentEventOf<Color>
{
    VORNA_CLASS(ColorTweenEvent, Events::PersistentEventOf<Color>)
};

enum class ColorTweenChannels : int32_t
{
    AllChannels = 0,
    RgbOnly = 1,
    AlphaOnly = 2,
};

struct ColorTween : TweenRecord<ColorTween, Color, ColorTweenEvent>
{
    Managed::Ref<ColorTweenEvent> m_Target;
    Color m_FromColor{};
    Color m_ToColor{};
    ColorTweenChannels m_Channels = ColorTweenChannels::AllChannels;
    float m_Length = 0.0f;
    bool m_UnscaledTime = false;

    Color GetStartColor() const { return m_FromColor; }
    void SetStartColor(Color value) { m_FromColor = value; }
    Color GetTargetColor() const { return m_ToColor; }
    void SetTargetColor(Color value) { m_ToColor = value; }
    ColorTweenChannels GetTweenMode() const { return m_Channels; }
    void SetTweenMode(ColorTweenChannels value) { m_Channels = value; }
    // The colour at the progress (clamped to [0, 1]) with only the tween's channels moved,
    // raised on the event; nothing without one.
    void ApplyProgress(float progress);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::ColorTween)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::ColorTweenChannels)
