/*
 * A progress value becomes a number between the tween's two ends and is raised on its event; the
 * rest registers the tween and its event type with the managed runtime.
 */
#include "ScriptingAPI/UI/Graphics/FloatTween.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

namespace VornaEngine::UI
{
void FloatTween::ApplyProgress(float progress)
{
    // From 2 to 10, progress 0.25 raises 4, and progress 1.5 raises 10 because of the clamp. A
    // tween with no event is valid and does no work.
    if (m_Target)
        m_Target->InvokeWithArguments(Mathf::LerpClamped(m_FromValue, m_ToValue, progress));
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(FloatTweenEvent, "VornaEngine.UI", "FloatTweenEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(FloatTween, "VornaEngine.UI", "FloatTween", GetUIAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Target);
    VORNA_FIELD(m_FromValue);
    VORNA_FIELD(m_ToValue);
    VORNA_FIELD(m_Length);
    VORNA_FIELD(m_UnscaledTime);
    VORNA_NAMED_METHOD("get_startValue", GetStartValue);
    VORNA_NAMED_METHOD("set_startValue", SetStartValue);
    VORNA_NAMED_METHOD("get_targetValue", GetTargetValue);
    VORNA_NAMED_METHOD("set_targetValue", SetTargetValue);
    VORNA_UI_TWEEN_RECORD_METHODS();
VORNA_CLASS_END
