/*
 * Order matters between these steps: the forward objects have to be in the depth buffer before
 * CopyDeferredDepthTexture runs, or the copy lacks them. The two textures made here are temporary
 * targets, each entered in a built-in slot of the camera's render loop state. The combine material
 * is kept in a static pointer shared by all calls, and an engine cleanup callback resets it.
 */
#include "Runtime/Camera/RenderLoops/DeferredDepthTextures.h"

#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderPathMaterial.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace deferreddepthtextures
{
const ShaderPropertyName s_DepthNormals("_CameraDepthNormalsTexture");
const ShaderPropertyName s_LastDepthNormals("_LastCameraDepthNormalsTexture");

Material* s_CombineMaterial = nullptr;

// The material is an engine object destroyed with the others; only the pointer goes.
void ForgetCombineMaterial()
{
    s_CombineMaterial = nullptr;
}

// Looked up each time: the mapper's shader may change or go while the material stays.
Material* GetCombineMaterial()
{
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->LookupShaderByName("Hidden/Internal-CombineDepthNormals") : nullptr;
    CallbackArray<>& cleanup = GetEngineCallbackRegistry().willCleanupObjects;
    // Registered on the first call only, however often the material is asked for, and before the
    // material is made, so that the pointer is never set without its reset in place.
    if (!cleanup.IsRegistered(&ForgetCombineMaterial))
        cleanup.Register(&ForgetCombineMaterial);
    return ValidateMaterialPass(shader, s_CombineMaterial, 1, kDeferredMaterialHideFlags);
}
} // namespace deferreddepthtextures

void SelectForwardObjectsForDepth(const RenderNode* nodes, const dynamic_array<RenderSortRecord>& leftovers, bool all,
                                  dynamic_array<RenderSortRecord>& out)
{
    // Earlier contents of out are lost, so it must not be the same array as leftovers. The records
    // that are kept stay in their incoming order.
    out.clear();
    for (const RenderSortRecord& record : leftovers)
    {
        if (all)
        {
            out.push_back(record);
            continue;
        }
        const RenderNode& node = nodes[record.nodeIndex];
        // Of three leftovers, say a receiver with a caster pass, a receiver without one and a node
        // that receives no shadows, only the first is kept. With all set, the three are kept
        // without a look at node or shader, so even a record with a null shader passes.
        if ((node.GetFlags() & kRendererReceiveShadows) != 0 && record.shader != nullptr &&
            record.shader->GetShadowCasterPass() != nullptr)
            out.push_back(record);
    }
}

void RenderForwardObjectsIntoDepth(RenderLoopContext& context, const dynamic_array<RenderSortRecord>& leftovers,
                                   RenderSurfaceBase* color, RenderTexture* colorOwner, RenderSurfaceBase* depth, bool all,
                                   ShaderPassContext& passContext)
{
    if (leftovers.empty())
        return;
    dynamic_array<RenderSortRecord> selected(kMemTempAlloc);
    SelectForwardObjectsForDepth(context.renderNodes->GetNodes(), leftovers, all, selected);
    // Both early returns come before the targets are bound, so when there is nothing to draw the
    // active targets stay as they were.
    if (selected.empty())
        return;
    // Nothing here puts the earlier targets back afterwards; a caller that needs them has to bind
    // them again.
    RenderTexture::SetActiveMRT(1, &color, depth, &colorOwner, 0, -1, 0, 0);
    DepthPass::CreateForRecords(selected, *context.sharedScene, context.worldToCamera, ReplacementShader{}, true, passContext);
}

bool CopyDeferredDepthTexture(GfxDevice& device, CameraRenderLoopState& state, int32_t depthFormat, RenderTexture*& depthTexture,
                              TextureID& identifier, bool& depthUsesOwnBuffer)
{
    // Desktop OpenGL core takes this path too, along with ES 3 and Metal.
    const GfxDeviceRenderer renderer = device.GetRenderer();
    if (renderer != GfxDeviceRenderer::OpenGLES3x && renderer != GfxDeviceRenderer::Metal && renderer != GfxDeviceRenderer::OpenGLCore)
        return false;
    // The source is whatever depth surface is bound right now, so this has to be called while the
    // camera's depth buffer is still bound.
    RenderSurfaceBase* source = device.GetBoundDepthSurface();
    if (source == nullptr)
        return false;
    RenderTexture* copy = AcquireDeferredTarget("Deferred Depth", -1, -1, depthFormat, kRTFormatDepth, kTempRTFlagDepthSurfaceOption);
    if (copy == nullptr)
        return false;
    state.SetBuiltinTexture(kBuiltinDeferredDepth, copy);
    device.CopyDepthToTexture(source, copy->GetTextureID());
    // The three reference outputs are written only at this point, so every return of false leaves
    // the caller's texture, identifier and flag untouched.
    depthTexture = copy;
    identifier = copy->GetTextureID();
    depthUsesOwnBuffer = true;
    return true;
}

RenderTexture* RenderCombinedDepthNormals(RenderLoopContext& context, ShaderPassContext& passContext)
{
    using namespace deferreddepthtextures;
    Material* material = GetCombineMaterial();
    // Tested before a target is acquired, so a missing shader takes nothing from the temporary
    // targets and changes neither the built-in slot nor the active target.
    if (material == nullptr)
        return nullptr;
    RenderTexture* texture = AcquireDeferredTarget("Camera DepthNormals", -1, -1, kDepthFormatNone, kRTFormatARGB32);
    if (texture == nullptr)
        return nullptr;
    context.owner->SetBuiltinTexture(kBuiltinDepthNormals, texture);
    RenderTexture::SetActive(texture, 0, -1, 0, 0);
    const float clear[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    // Only the colour flag is given and the target was acquired without a depth format, so the
    // depth of 1 and the stencil of 0 have no effect.
    CurrentGfxDevice()->Clear(GfxClearFlags::Color, clear, 1.0f, 0);
    BlitWithMaterial(passContext, nullptr, texture, *material, 0, true, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    // Both names get the same texture, and only after the pass that fills it, so later draws with
    // this pass context can sample the finished result under either name.
    passContext.properties.SetTextureId(s_DepthNormals.id, texture->GetTextureID(), kTexDim2D);
    passContext.properties.SetTextureId(s_LastDepthNormals.id, texture->GetTextureID(), kTexDim2D);
    return texture;
}
