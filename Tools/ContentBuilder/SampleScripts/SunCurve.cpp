/*
 * Samples a stored curve, probes the light's intensity limit and reads a stored sprite's UV, all
 * for one printed line. Start prints what Describe returns. Describe stops at the first thing it
 * finds missing and returns that reason instead.
 */
#include "Tools/ContentBuilder/SampleScripts/SunCurve.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/DataUtility.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void SunCurve::Start()
{
    PrintConsole("%s\n", Describe().c_str());
}

core::string SunCurve::Describe()
{
    if (!m_Brightness)
        return "SunCurve: the brightness curve was not stored";
    const float brightness = m_Brightness->Evaluate(0.5f);
    Managed::Ref<VornaEngine::GameObject> sun = VornaEngine::GameObject::Find(System::String::New("Directional Light").Get());
    if (!Object::OperatorBool(sun.Get()))
        return "SunCurve: the sun is missing";
    Managed::Ref<VornaEngine::Light> light = sun->GetComponent<VornaEngine::Light>();
    const float previous = light->GetIntensity();
    // The value is written and read back to show what the light really keeps: 12 goes in and the
    // limited value comes out.
    light->SetIntensity(12.0f);
    const float clamped = light->GetIntensity();
    // The old intensity is restored before the sprite is tested, so the early return below cannot
    // leave the sun at the probe value.
    light->SetIntensity(previous);
    if (!Object::OperatorBool(m_Sign.Get()))
        return "SunCurve: the sprite was not stored";
    const VornaEngine::Vector4 uv = VornaEngine::Sprites::DataUtility::GetOuterUV(m_Sign.Get());
    return FormatString("SunCurve: brightness at 0.5 is %.2f, intensity 12 reads %.2f, sprite UV (%.3f, %.3f, %.3f, %.3f)", brightness,
                        clamped, uv.x, uv.y, uv.z, uv.w);
}
}

VORNA_CLASS_BEGIN(BmxSamples::SunCurve, "BmxSamples", "SunCurve", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Brightness).Public();
    VORNA_FIELD(m_Sign).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END
