#include "ScriptingAPI/Graphics/LineRenderer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
void LineRenderer::INTERNAL_CALL_SetWidth(LineRenderer* renderer, float start, float end)
{
    static Managed::InternalCall<void(LineRenderer*, float, float)> s_Call(
        "VornaEngine.LineRenderer::INTERNAL_CALL_SetWidth(VornaEngine.LineRenderer,System.Single,System.Single)");
    s_Call(renderer, start, end);
}

void LineRenderer::INTERNAL_CALL_SetColors(LineRenderer* renderer, const Color& start, const Color& end)
{
    static Managed::InternalCall<void(LineRenderer*, const Color*, const Color*)> s_Call(
        "VornaEngine.LineRenderer::INTERNAL_CALL_SetColors(VornaEngine.LineRenderer,VornaEngine.Color&,VornaEngine.Color&)");
    s_Call(renderer, &start, &end);
}

void LineRenderer::INTERNAL_CALL_SetPosition(LineRenderer* renderer, int32_t index, const Vector3& position)
{
    static Managed::InternalCall<void(LineRenderer*, int32_t, const Vector3*)> s_Call(
        "VornaEngine.LineRenderer::INTERNAL_CALL_SetPosition(VornaEngine.LineRenderer,System.Int32,VornaEngine.Vector3&)");
    s_Call(renderer, index, &position);
}
}

VORNA_CLASS_BEGIN(VornaEngine::LineRenderer, "VornaEngine", "LineRenderer", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(SetWidth);
    VORNA_METHOD(SetColors);
    VORNA_METHOD(SetPosition);
    VORNA_METHOD(INTERNAL_CALL_SetWidth);
    VORNA_METHOD(INTERNAL_CALL_SetColors);
    VORNA_METHOD(INTERNAL_CALL_SetPosition);
VORNA_CLASS_END
