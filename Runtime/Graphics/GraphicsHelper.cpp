/*
 * Clears the bound target and draws unit-square quads through the device's immediate mode. A clear
 * normally goes straight to the device; a partial viewport on a Metal device whose clears ignore
 * it takes the quad path instead, which picks a shader pass by clear flags. Both quad routines
 * follow the same order: start with the bindings, set colour or texture coordinates, add four
 * corners, finish.
 */
#include "Runtime/Graphics/GraphicsHelper.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/DeviceMatricesState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace graphicshelper
{
// One pass per combination of the three clear flags.
constexpr int32_t kClearPassCount = 8;
} // namespace graphicshelper

void GraphicsHelper::Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil,
                           ShaderPassContext& context)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    if (device->GetRenderer() == GfxDeviceRenderer::Metal && !GetDeviceCapabilities().clearHonoursViewport)
    {
        const GfxRectInt viewport = device->GetViewport();
        if (viewport.x != 0 || viewport.y != 0 || viewport.width != device->GetBoundTargetWidth() ||
            viewport.height != device->GetBoundTargetHeight())
        {
            DrawClearQuad(flags, color, context);
            return;
        }
    }
    device->Clear(flags, color, depth, stencil);
}

void GraphicsHelper::DrawClearQuad(GfxClearFlags flags, const float color[4], ShaderPassContext& context)
{
    GfxDevice* device = CurrentGfxDevice();
    Shader* shader = GetClearShader();
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // The exact pass count protects the index used below: the masked flag bits select one of eight
    // passes, so a shader laid out differently is refused before any device state is touched.
    if (device == nullptr || runtime == nullptr || runtime->GetSubShaderCount() == 0 ||
        runtime->GetActiveSubShader().GetPassCount() != graphicshelper::kClearPassCount)
        return;
    // Captured before the next call replaces the matrices, so it holds the caller's and not the
    // orthographic ones.
    DeviceMatricesState saved(*device);
    DeviceMatricesState::LoadUnitOrthographic(*device);
    Lumisyn::Pass* pass = runtime->GetActiveSubShader().GetPass(int32_t(ToBits(flags & GfxClearFlags::All)));
    const VertexInputBindings* bindings = pass->ApplyPass(0, nullptr, context, shader, nullptr);
    // Wireframe would draw only the quad's outline and leave its inside uncleared, so it is off
    // for this draw and the caller's setting is put back afterwards.
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);
    device->ImmediateStart(GfxPrimitiveType::Quads, bindings);
    device->ImmediateSetColor(color[0], color[1], color[2], color[3]);
    device->ImmediateAddVertex(0.0f, 0.0f, -100.0f);
    device->ImmediateAddVertex(0.0f, 1.0f, -100.0f);
    device->ImmediateAddVertex(1.0f, 1.0f, -100.0f);
    device->ImmediateAddVertex(1.0f, 0.0f, -100.0f);
    device->ImmediateFinish();
    device->SetWireframe(wireframe);
}

void GraphicsHelper::DrawQuad(GfxDevice& device, const VertexInputBindings* bindings, bool flipped, float x, float y,
                              float width, float height)
{
    const float u0 = x;
    const float u1 = x + width;
    // Flipping swaps only the vertical coordinates, never the corners: with y = 0 and height = 1,
    // a flipped quad has 1 at its bottom edge and 0 at its top.
    const float t0 = flipped ? y + height : y;
    const float t1 = flipped ? y : y + height;
    device.ImmediateStart(GfxPrimitiveType::Quads, bindings);
    device.ImmediateSetColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The coordinate is set before its vertex because a vertex takes the values current when it is
    // added.
    device.ImmediateSetTexCoordAll(u0, t0, 0.0f);
    device.ImmediateAddVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateSetTexCoordAll(u0, t1, 0.0f);
    device.ImmediateAddVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateSetTexCoordAll(u1, t1, 0.0f);
    device.ImmediateAddVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateSetTexCoordAll(u1, t0, 0.0f);
    device.ImmediateAddVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateFinish();
}
