// Without a scene's render settings the getters read the defaults and the setters do nothing.
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/ScriptBindings/RendererScriptBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace RenderSettingsBindings
{
// Without settings fog counts as off: the null test ends the expression before GetFog is reached.
bool get_fog()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr && settings->GetFog();
}

void set_fog(bool fog)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetFog(fog);
}

void set_fogMode(int32_t mode)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetFogMode(mode);
}

// The colour goes out through the pointer, so both paths must write it. Without settings the
// caller gets zero in all four channels, alpha included.
void INTERNAL_get_fogColor(ColorRGBAf* out)
{
    const RenderSettings* settings = GetRenderSettings();
    *out = settings != nullptr ? settings->GetFogColor() : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
}

void INTERNAL_set_fogColor(const ColorRGBAf* color)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetFogColor(*color);
}

float get_fogDensity()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetFogDensity() : 0.0f;
}

void set_fogDensity(float density)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetFogDensity(density);
}

// Reads the ambient sky colour, while the setter goes through SetAmbientLight; the two meet only
// inside RenderSettings.
void INTERNAL_get_ambientLight(ColorRGBAf* out)
{
    const RenderSettings* settings = GetRenderSettings();
    *out = settings != nullptr ? settings->GetAmbientSkyColor() : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
}

void INTERNAL_set_ambientLight(const ColorRGBAf* color)
{
    // The ambient shader values follow at once, as the fog values do for the fog setters.
    if (RenderSettings* settings = GetRenderSettings())
    {
        // The colour is stored first because SetupAmbientShaderValues takes no argument and works
        // from the settings. In the reverse order the shader values would still be those of the
        // previous colour.
        settings->SetAmbientLight(*color);
        settings->SetupAmbientShaderValues();
    }
}

void set_skybox(ScriptingObjectPtr material)
{
    // The skybox is handed over by instance ID, so a cast to Object is enough. A missing native
    // object gives ID 0, meaning no skybox material.
    const Object* native = static_cast<const Object*>(GetCachedPtrFromScriptingObject(material));
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetSkyboxMaterial(native != nullptr ? native->GetInstanceID() : 0);
}
}

// These calls take no receiver. Each function asks GetRenderSettings anew, so no pointer is kept
// from one call to the next when the settings change.
void RegisterRenderSettingsBindings()
{
#define RENDER_SETTINGS_BINDING(name) \
    RegisterInternalCall("VornaEngine.RenderSettings::" #name, reinterpret_cast<const void*>(&RenderSettingsBindings::name))
    RENDER_SETTINGS_BINDING(get_fog);
    RENDER_SETTINGS_BINDING(set_fog);
    RENDER_SETTINGS_BINDING(set_fogMode);
    RENDER_SETTINGS_BINDING(INTERNAL_get_fogColor);
    RENDER_SETTINGS_BINDING(INTERNAL_set_fogColor);
    RENDER_SETTINGS_BINDING(get_fogDensity);
    RENDER_SETTINGS_BINDING(set_fogDensity);
    RENDER_SETTINGS_BINDING(INTERNAL_get_ambientLight);
    RENDER_SETTINGS_BINDING(INTERNAL_set_ambientLight);
    RENDER_SETTINGS_BINDING(set_skybox);
#undef RENDER_SETTINGS_BINDING
}
