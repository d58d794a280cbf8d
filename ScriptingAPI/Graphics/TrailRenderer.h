// VornaEngine.TrailRenderer: a renderer drawing the trail its object leaves.
#pragma once

#include "ScriptingAPI/Graphics/Renderer.h"

namespace VornaEngine
{
class TrailRenderer : public Renderer
{
    VORNA_CLASS(TrailRenderer, Renderer)
public:
    // Seconds a point of the trail lives.
    float GetTime();
    void SetTime(float seconds);
    float GetStartWidth();
    void SetStartWidth(float width);
    float GetEndWidth();
    void SetEndWidth(float width);
};
}
