#include <cmath>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/ScriptBindings/LightScriptBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"

namespace LightBindings
{
Light& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<Light>(self);
}

int32_t get_type(ScriptingObjectPtr self)
{
    return Self(self).GetLightData().m_Type;
}

void INTERNAL_get_color(ScriptingObjectPtr self, ColorRGBAf* color)
{
    *color = Self(self).GetLightData().m_Color;
}

void INTERNAL_set_color(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    Self(self).SetColor(*color);
}

float get_intensity(ScriptingObjectPtr self)
{
    return Self(self).GetLightData().m_Intensity;
}

// The light clamps to 0..8.
void set_intensity(ScriptingObjectPtr self, float intensity)
{
    Self(self).SetIntensity(intensity);
}

float get_shadowStrength(ScriptingObjectPtr self)
{
    return Self(self).GetLightData().m_Shadows.m_Strength;
}

// Clamped to 0..1 (NaN as 1) with a warning naming the value passed; the warning comes before
// the receiver is unwrapped, so a destroyed light still has it logged (against ID 0).
void set_shadowStrength(ScriptingObjectPtr self, float strength)
{
    float clamped = strength < 0.0f ? 0.0f : std::fmin(strength, 1.0f);
    if (std::isnan(strength))
        clamped = 1.0f;
    if (clamped != strength)
        WarningStringObject(FormatString("Shadow strength %f was clamped to 0..1 range.", strength).c_str(),
                            GetInstanceIDFromScriptingObject(self));
    Self(self).SetShadowStrength(clamped);
}

// An area light's range is derived from its size, not the stored range.
float get_range(ScriptingObjectPtr self)
{
    return Self(self).GetLightData().GetEffectiveRange();
}

int32_t get_renderMode(ScriptingObjectPtr self)
{
    return Self(self).GetLightData().m_RenderMode;
}

int32_t get_bakedIndex(ScriptingObjectPtr self)
{
    return Self(self).GetLightData().m_BakedIndex;
}
}

void RegisterLightBindings()
{
#define LIGHT_BINDING(name) RegisterInternalCall("VornaEngine.Light::" #name, reinterpret_cast<const void*>(&LightBindings::name))
    LIGHT_BINDING(get_type);
    LIGHT_BINDING(INTERNAL_get_color);
    LIGHT_BINDING(INTERNAL_set_color);
    LIGHT_BINDING(get_intensity);
    LIGHT_BINDING(set_intensity);
    LIGHT_BINDING(get_shadowStrength);
    LIGHT_BINDING(set_shadowStrength);
    LIGHT_BINDING(get_range);
    LIGHT_BINDING(get_renderMode);
    LIGHT_BINDING(get_bakedIndex);
#undef LIGHT_BINDING
}
