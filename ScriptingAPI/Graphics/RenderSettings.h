// VornaEngine.RenderSettings: the scene's fog, ambient light and skybox. Each setter updates the
// values shaders read at once.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Material;

class RenderSettings : public System::Object
{
    VORNA_CLASS(RenderSettings, System::Object)
public:
    enum FogMode : int32_t
    {
        kFogLinear = 1,
        kFogExponential = 2,
        kFogExponentialSquared = 3,
    };

    static bool GetFog();
    static void SetFog(bool fog);
    static void SetFogMode(int32_t mode);
    static Color GetFogColor();
    static void SetFogColor(const Color& color);
    static void INTERNAL_get_fogColor(Color& value);
    static void INTERNAL_set_fogColor(const Color& value);
    static float GetFogDensity();
    static void SetFogDensity(float density);
    static Color GetAmbientLight();
    static void SetAmbientLight(const Color& color);
    static void INTERNAL_get_ambientLight(Color& value);
    static void INTERNAL_set_ambientLight(const Color& value);
    static void SetSkybox(Material* material);
};
}
