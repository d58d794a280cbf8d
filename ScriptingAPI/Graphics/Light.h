// VornaEngine.Light: the light component as scripts see it. The engine clamps intensity to
// 0..8 and shadow strength to 0..1 (with a warning); type, range, render mode and baked index
// are read-only here.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Light : public Behaviour
{
    VORNA_CLASS(Light, Behaviour)
public:
    int32_t GetType();
    Color GetColor();
    void SetColor(const Color& color);
    void INTERNAL_get_color(Color& color);
    void INTERNAL_set_color(const Color& color);
    float GetIntensity();
    void SetIntensity(float intensity);
    float GetShadowStrength();
    void SetShadowStrength(float strength);
    float GetRange();
    int32_t GetRenderMode();
    int32_t GetBakedIndex();
};
}
