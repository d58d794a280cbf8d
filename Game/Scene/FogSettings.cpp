/*
 * Pushes the scene's light and fog fields into the global render settings, once in full at Start
 * and then by comparison in Update. Changes made elsewhere to the compared settings are
 * overwritten at the next Update.
 */
#include "Game/Scene/FogSettings.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Graphics/RenderSettings.h"

namespace fogsettings
{
constexpr int32_t kExponentialFog = 2;

// Compares exactly, without a tolerance, and includes alpha.
bool Differs(const VornaEngine::Color& a, const VornaEngine::Color& b)
{
    return a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
}
}

void FogSettings::Start()
{
    using VornaEngine::RenderSettings;
    RenderSettings::SetAmbientLight(ambientColor);
    RenderSettings::SetFogColor(fogColor);
    // Fog goes on here whatever fogEnabled holds; if that is false, the first Update switches it
    // off again.
    RenderSettings::SetFog(true);
    // The mode is set only here; Update does not compare or restore it.
    RenderSettings::SetFogMode(fogsettings::kExponentialFog);
    RenderSettings::SetFogDensity(fogDensity);
}

void FogSettings::Update()
{
    using VornaEngine::RenderSettings;
    if (fogsettings::Differs(RenderSettings::GetAmbientLight(), ambientColor))
        RenderSettings::SetAmbientLight(ambientColor);
    if (fogsettings::Differs(RenderSettings::GetFogColor(), fogColor))
        RenderSettings::SetFogColor(fogColor);
    if (RenderSettings::GetFog() != fogEnabled)
        RenderSettings::SetFog(fogEnabled);
    if (RenderSettings::GetFogDensity() != fogDensity)
        RenderSettings::SetFogDensity(fogDensity);
}

VORNA_CLASS_BEGIN(FogSettings, "", "FogSettings", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(ambientColor).Public();
    VORNA_FIELD(fogColor).Public();
    VORNA_FIELD(fogEnabled).Public();
    VORNA_FIELD(fogDensity).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
