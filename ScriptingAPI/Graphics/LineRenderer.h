// VornaEngine.LineRenderer: a renderer drawing a camera-facing line through its stored positions.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class LineRenderer : public Renderer
{
    VORNA_CLASS(LineRenderer, Renderer)
public:
    void SetWidth(float start, float end) { INTERNAL_CALL_SetWidth(this, start, end); }
    // Stored in 8 bits per channel by the engine.
    void SetColors(const Color& start, const Color& end) { INTERNAL_CALL_SetColors(this, start, end); }
    void SetPosition(int32_t index, const Vector3& position) { INTERNAL_CALL_SetPosition(this, index, position); }
    static void INTERNAL_CALL_SetWidth(LineRenderer* renderer, float start, float end);
    static void INTERNAL_CALL_SetColors(LineRenderer* renderer, const Color& start, const Color& end);
    static void INTERNAL_CALL_SetPosition(LineRenderer* renderer, int32_t index, const Vector3& position);
};
}
