/*
 * A progress value becomes a colour between the tween's two ends, channels left out by the mode go
 * back to the start colour, and the result is raised on the event. The rest registers the tween,
 * its event type and its channel enum with the managed runtime.
 */
#include "ScriptingAPI/UI/Graphics/ColorTween.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

namespace VornaEngine::UI
{
void ColorTween::ApplyProgress(float progress)
{
    if (!m_Target)
        return;
    Color value = Color::LerpClamped(m_FromColor, m_ToColor, progress);
    // From (0, 0, 0, 1) to (1, 1, 1, 0) at 0.5 the blend is 0.5 in every channel. RgbOnly restores
    // alpha to 1, AlphaOnly gives (0, 0, 0, 0.5), and AllChannels passes the blend on as it is.
    if (m_Channels == ColorTweenChannels::RgbOnly)
        value.a = m_FromColor.a;
    else if (m_Channels == ColorTweenChannels::AlphaOnly)
        value = Color{m_FromColor.r, m_FromColor.g, m_FromColor.b, value.a};
    m_Target->InvokeWithArguments(value);
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(ColorTweenEvent, "VornaEngine.UI", "ColorTweenEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(ColorTweenChannels, "VornaEngine.UI", "ColorTweenChannels", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(ColorTween, "VornaEngine.UI", "ColorTween", GetUIAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Target);
    VORNA_FIELD(m_FromColor);
    VORNA_FIELD(m_ToColor);
    VORNA_FIELD(m_Channels);
    VORNA_FIELD(m_Length);
    VORNA_FIELD(m_UnscaledTime);
    VORNA_NAMED_METHOD("get_startColor", GetStartColor);
    VORNA_NAMED_METHOD("set_startColor", SetStartColor);
    VORNA_NAMED_METHOD("get_targetColor", GetTargetColor);
    VORNA_NAMED_METHOD("set_targetColor", SetTargetColor);
    VORNA_NAMED_METHOD("get_tweenMode", GetTweenMode);
    VORNA_NAMED_METHOD("set_tweenMode", SetTweenMode);
    VORNA_UI_TWEEN_RECORD_METHODS();
VORNA_CLASS_END
