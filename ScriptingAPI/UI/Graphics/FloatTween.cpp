#include "ScriptingAPI/UI/Graphics/FloatTween.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

namespace VornaEngine::UI
{
void FloatTween::AddValueListener(Events::EventCallbackOf<float>* callback)
{
    if (!m_Target)
        m_Target = Managed::New<FloatTweenEvent>();
    m_Target->AddListener(callback);
}

void FloatTween::ApplyProgress(float progress)
{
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
    VORNA_NAMED_METHOD("get_duration", GetDuration);
    VORNA_NAMED_METHOD("set_duration", SetDuration);
    VORNA_NAMED_METHOD("get_ignoreTimeScale", GetIgnoreTimeScale);
    VORNA_NAMED_METHOD("set_ignoreTimeScale", SetIgnoreTimeScale);
    VORNA_METHOD(GetLength);
    VORNA_METHOD(UsesUnscaledTime);
    VORNA_METHOD(HasTarget);
    VORNA_METHOD(AddValueListener);
    VORNA_METHOD(ApplyProgress);
VORNA_CLASS_END
