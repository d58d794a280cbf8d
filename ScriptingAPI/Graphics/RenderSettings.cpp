#include "ScriptingAPI/Graphics/RenderSettings.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace VornaEngine
{
bool RenderSettings::GetFog()
{
    static Managed::InternalCall<bool()> s_Call("VornaEngine.RenderSettings::get_fog()");
    return s_Call();
}

void RenderSettings::SetFog(bool fog)
{
    static Managed::InternalCall<void(bool)> s_Call("VornaEngine.RenderSettings::set_fog(System.Boolean)");
    s_Call(fog);
}

void RenderSettings::SetFogMode(int32_t mode)
{
    static Managed::InternalCall<void(int32_t)> s_Call("VornaEngine.RenderSettings::set_fogMode(VornaEngine.FogMode)");
    s_Call(mode);
}

Color RenderSettings::GetFogColor()
{
    Color value{};
    INTERNAL_get_fogColor(value);
    return value;
}

void RenderSettings::SetFogColor(const Color& color)
{
    INTERNAL_set_fogColor(color);
}

void RenderSettings::INTERNAL_get_fogColor(Color& value)
{
    static Managed::InternalCall<void(Color*)> s_Call("VornaEngine.RenderSettings::INTERNAL_get_fogColor(VornaEngine.Color&)");
    s_Call(&value);
}

void RenderSettings::INTERNAL_set_fogColor(const Color& value)
{
    static Managed::InternalCall<void(const Color*)> s_Call("VornaEngine.RenderSettings::INTERNAL_set_fogColor(VornaEngine.Color&)");
    s_Call(&value);
}

float RenderSettings::GetFogDensity()
{
    static Managed::InternalCall<float()> s_Call("VornaEngine.RenderSettings::get_fogDensity()");
    return s_Call();
}

void RenderSettings::SetFogDensity(float density)
{
    static Managed::InternalCall<void(float)> s_Call("VornaEngine.RenderSettings::set_fogDensity(System.Single)");
    s_Call(density);
}

Color RenderSettings::GetAmbientLight()
{
    Color value{};
    INTERNAL_get_ambientLight(value);
    return value;
}

void RenderSettings::SetAmbientLight(const Color& color)
{
    INTERNAL_set_ambientLight(color);
}

void RenderSettings::INTERNAL_get_ambientLight(Color& value)
{
    static Managed::InternalCall<void(Color*)> s_Call("VornaEngine.RenderSettings::INTERNAL_get_ambientLight(VornaEngine.Color&)");
    s_Call(&value);
}

void RenderSettings::INTERNAL_set_ambientLight(const Color& value)
{
    static Managed::InternalCall<void(const Color*)> s_Call(
        "VornaEngine.RenderSettings::INTERNAL_set_ambientLight(VornaEngine.Color&)");
    s_Call(&value);
}

void RenderSettings::SetSkybox(Material* material)
{
    static Managed::InternalCall<void(Material*)> s_Call("VornaEngine.RenderSettings::set_skybox(VornaEngine.Material)");
    s_Call(material);
}
}

VORNA_CLASS_BEGIN(VornaEngine::RenderSettings, "VornaEngine", "RenderSettings", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_fog", GetFog);
    VORNA_NAMED_METHOD("set_fog", SetFog);
    VORNA_NAMED_METHOD("set_fogMode", SetFogMode);
    VORNA_NAMED_METHOD("get_fogColor", GetFogColor);
    VORNA_NAMED_METHOD("set_fogColor", SetFogColor);
    VORNA_METHOD(INTERNAL_get_fogColor);
    VORNA_METHOD(INTERNAL_set_fogColor);
    VORNA_NAMED_METHOD("get_fogDensity", GetFogDensity);
    VORNA_NAMED_METHOD("set_fogDensity", SetFogDensity);
    VORNA_NAMED_METHOD("get_ambientLight", GetAmbientLight);
    VORNA_NAMED_METHOD("set_ambientLight", SetAmbientLight);
    VORNA_METHOD(INTERNAL_get_ambientLight);
    VORNA_METHOD(INTERNAL_set_ambientLight);
    VORNA_NAMED_METHOD("set_skybox", SetSkybox);
VORNA_CLASS_END
