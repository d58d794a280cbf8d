#include "ScriptingAPI/Graphics/Light.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
#define LIGHT_GETTER(Type, Member, name)                                                                        \
    Type Light::Member()                                                                                        \
    {                                                                                                           \
        static Managed::InternalCall<Type(Light*)> s_Call("VornaEngine.Light::" name "()");                    \
        return s_Call(this);                                                                                    \
    }
LIGHT_GETTER(int32_t, GetType, "get_type")
LIGHT_GETTER(float, GetIntensity, "get_intensity")
LIGHT_GETTER(float, GetShadowStrength, "get_shadowStrength")
LIGHT_GETTER(float, GetRange, "get_range")
LIGHT_GETTER(int32_t, GetRenderMode, "get_renderMode")
LIGHT_GETTER(int32_t, GetBakedIndex, "get_bakedIndex")
#undef LIGHT_GETTER

Color Light::GetColor()
{
    Color color{};
    INTERNAL_get_color(color);
    return color;
}

void Light::SetColor(const Color& color)
{
    INTERNAL_set_color(color);
}

void Light::INTERNAL_get_color(Color& color)
{
    static Managed::InternalCall<void(Light*, Color*)> s_Call("VornaEngine.Light::INTERNAL_get_color(VornaEngine.Color&)");
    s_Call(this, &color);
}

void Light::INTERNAL_set_color(const Color& color)
{
    static Managed::InternalCall<void(Light*, const Color*)> s_Call("VornaEngine.Light::INTERNAL_set_color(VornaEngine.Color&)");
    s_Call(this, &color);
}

void Light::SetIntensity(float intensity)
{
    static Managed::InternalCall<void(Light*, float)> s_Call("VornaEngine.Light::set_intensity(System.Single)");
    s_Call(this, intensity);
}

void Light::SetShadowStrength(float strength)
{
    static Managed::InternalCall<void(Light*, float)> s_Call("VornaEngine.Light::set_shadowStrength(System.Single)");
    s_Call(this, strength);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Light, "VornaEngine", "Light", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_type", GetType);
    VORNA_NAMED_METHOD("get_color", GetColor);
    VORNA_NAMED_METHOD("set_color", SetColor);
    VORNA_METHOD(INTERNAL_get_color);
    VORNA_METHOD(INTERNAL_set_color);
    VORNA_NAMED_METHOD("get_intensity", GetIntensity);
    VORNA_NAMED_METHOD("set_intensity", SetIntensity);
    VORNA_NAMED_METHOD("get_shadowStrength", GetShadowStrength);
    VORNA_NAMED_METHOD("set_shadowStrength", SetShadowStrength);
    VORNA_NAMED_METHOD("get_range", GetRange);
    VORNA_NAMED_METHOD("get_renderMode", GetRenderMode);
    VORNA_NAMED_METHOD("get_bakedIndex", GetBakedIndex);
VORNA_CLASS_END
