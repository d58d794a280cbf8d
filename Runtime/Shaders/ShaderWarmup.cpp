/*
 * Walks a collection's shaders and variants, finds the pass each variant names and hands it to an
 * action that applies it and draws one triangle. WarmUp owns the outer steps: the once-only flag,
 * the frame, the vertex chunk and the matrices. WarmupShaders does the search and shares one pass
 * context across the whole walk, and WarmupPassCallback issues the draw. The chunk has to be
 * filled and released before the walk starts, because each draw reuses it.
 */
#include "Runtime/Shaders/ShaderWarmup.h"

#include <cstring>

#include "Runtime/GfxDevice/DeviceMatricesState.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace shaderwarmup
{
constexpr uint32_t kMaxPassType = 12;
constexpr uint32_t kTriangleVertices = 3;

// Floats except the 4-byte colour: position 0, normal 12, colour 24, uv0 28, uv1 36, tangent 44.
VertexChannelLayout WarmupLayout()
{
    VertexChannelLayout layout;
    std::memset(&layout, 0, sizeof(layout));
    // The slots used, 0 to 4 and 7, are the bits set in kWarmupVertexChannelMask (1 + 2 + 4 + 8 +
    // 16 + 128 = 159), and the tangent ends at 44 + 16 = 60, the stride. Layout, mask and stride
    // have to change together.
    layout.channels[0] = ChannelInfo{0, 0, 0, 3};
    layout.channels[1] = ChannelInfo{0, 12, 0, 3};
    layout.channels[2] = ChannelInfo{0, 24, 2, 4};
    layout.channels[3] = ChannelInfo{0, 28, 0, 2};
    layout.channels[4] = ChannelInfo{0, 36, 0, 2};
    layout.channels[7] = ChannelInfo{0, 44, 0, 4};
    return layout;
}

// The first pass of the light mode in the first sub-shader within the LOD limit that has one.
Lumisyn::Pass* FindPass(const Lumisyn::RuntimeShader& runtime, int32_t lightMode, int32_t lodLimit, int32_t& subShader)
{
    for (int32_t index = 0; index < runtime.GetSubShaderCount(); ++index)
    {
        const Lumisyn::SubShader& candidate = runtime.GetSubShader(index);
        if (candidate.lod > lodLimit)
            continue;
        for (int32_t p = 0; p < candidate.GetPassCount(); ++p)
            if (candidate.GetPass(p)->state.lightMode == lightMode)
            {
                subShader = index;
                return candidate.GetPass(p);
            }
    }
    // subShader is left as the caller set it when nothing matches.
    return nullptr;
}
} // namespace shaderwarmup

void WarmupShaders(const ShaderVariantMap& contents, WarmupPassAction action, DynamicVBO& vbo,
                   const DynamicVBOChunkHandle& chunk)
{
    // The walk works on its own copy of the global context, so the keywords written for each
    // variant do not reach the global one.
    ShaderPassContext context(kMemTempAlloc);
    if (const ShaderPassContext* global = GetGlobalShaderPassContext())
        CopyShaderPassContext(context, *global);
    const int32_t lodLimit = Shader::GetGlobalMaximumLOD();
    for (const auto& [reference, variants] : contents)
    {
        Shader* shader = reference;
        const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr)
            continue;
        for (const ShaderVariant& variant : variants)
        {
            if (variant.passType > shaderwarmup::kMaxPassType)
                continue;
            int32_t subShader = -1;
            Lumisyn::Pass* pass = shaderwarmup::FindPass(*runtime, int32_t(variant.passType), lodLimit, subShader);
            if (pass != nullptr && pass->kind == Lumisyn::kPassNormal)
                action(*shader, subShader, *pass, variant, vbo, chunk, context);
        }
    }
    context.properties.Clear(false);
}

void WarmupPassCallback(Shader& shader, int32_t, Lumisyn::Pass& pass, const ShaderVariant& variant, DynamicVBO& vbo,
                        const DynamicVBOChunkHandle& chunk, ShaderPassContext& context)
{
    // The keywords must be in place before ApplyPass, which receives this context. The assignment
    // replaces the previous variant's set, so nothing carries over between variants.
    context.keywords = variant.keywords;
    const VertexInputBindings* bindings = pass.ApplyPass(0, nullptr, context, &shader, nullptr, nullptr);
    GfxDevice* device = CurrentGfxDevice();
    if (bindings == nullptr || device == nullptr)
        return;
    VertexDeclaration* declaration = device->LookupVertexDeclaration(shaderwarmup::WarmupLayout());
    const DynamicVBODrawParams draw = {kWarmupVertexStride, 0, shaderwarmup::kTriangleVertices, 0, 0};
    vbo.DrawChunk(chunk, *bindings, kWarmupVertexChannelMask, declaration, &draw, 1);
}

void ShaderVariantCollection::WarmUp(ShaderVariantCollection& collection)
{
    if (collection.warmedUp)
        return;
    // Set before the checks below, so a call that returns early also counts and later calls do
    // nothing.
    collection.warmedUp = true;
    bool any = false;
    for (const auto& entry : collection.contents)
        any = any || !entry.second.empty();
    GfxDevice* device = CurrentGfxDevice();
    if (!any || device == nullptr)
        return;
    // Only a frame begun here is ended here; a caller already inside a frame keeps its own open.
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
    {
        device->BeginFrame();
        if (!device->IsDeviceUsable())
        {
            // This exit skips the EndFrame at the bottom, so it has to close the frame itself.
            device->EndFrame();
            return;
        }
    }
    if (device->GetRenderer() != GfxDeviceRenderer::Null)
    {
        DynamicVBO& vbo = device->GetDynamicVBO();
        DynamicVBOChunkHandle chunk;
        if (vbo.GetChunk(kWarmupVertexStride, shaderwarmup::kTriangleVertices, 0, kPrimitiveTriangleStrip, &chunk))
        {
            // Clears 60 * 3 = 180 bytes. All three positions coincide, so the triangle has no area
            // and covers no pixels.
            std::memset(chunk.vertexPointer, 0, kWarmupVertexStride * shaderwarmup::kTriangleVertices);
            vbo.ReleaseChunk(chunk, shaderwarmup::kTriangleVertices, 0);
            DeviceMatricesState saved(*device);
            DeviceMatricesState::LoadUnitOrthographic(*device);
            WarmupShaders(collection.contents, &WarmupPassCallback, vbo, chunk);
        }
    }
    if (beganFrame)
        device->EndFrame();
}
