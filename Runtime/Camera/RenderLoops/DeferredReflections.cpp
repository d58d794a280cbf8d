// The deferred path's reflections: the default reflection over the whole screen, then each cube
// probe's box blended over it in importance order (boxes between the camera's planes marked in
// the stencil first, so only the scene inside them is shaded), into a screen-sized buffer that
// the composite multiplies (or, with HDR, adds) into the lighting target.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/Camera/RenderLoops/DeferredObjectOrder.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Camera/RenderLoops/DrawLightQuad.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/DeviceMatricesState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Shaders/DynamicPropertyHolder.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/PassState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace deferredreflections
{
const ShaderPropertyName s_LightAsQuad("_LightAsQuad");
const ShaderPropertyName s_SrcBlend("_SrcBlend");
const ShaderPropertyName s_DstBlend("_DstBlend");
const ShaderPropertyName s_CameraReflections("_CameraReflectionsTexture");

constexpr int32_t kBuiltinReflections = 14;
// Puts the full-screen quad just past the near plane so that it is not clipped: a near plane of
// 0.3 gives 0.3003.
constexpr float kQuadDistanceScale = 1.001f;
constexpr float kFarScale = 0.999f;
// A probe with no blend distance hands the shader 0.001 instead of 0.
constexpr float kMinBlendDistance = 0.001f;

// One operation serves all three test outcomes on both faces. With Zero, a pixel's masked bits are
// therefore cleared wherever the box is drawn, whether or not the pixel passes.
StencilStateDesc BothFaces(uint8_t enabled, uint8_t readMask, uint8_t writeMask, uint8_t compare, uint8_t operation)
{
    return StencilStateDesc{enabled, readMask, writeMask, compare, operation, operation, operation, compare, operation, operation, operation};
}

StencilStateDesc StencilOff()
{
    return BothFaces(0, 0xFF, 0xFF, kDeferredCompareAlways, kDeferredStencilKeep);
}

Vector4f ToVector4(const Vector3f& v, float w)
{
    return Vector4f(v.x, v.y, v.z, w);
}

// The probe values of one draw on the sheet (and the device's built-ins).
void SetProbeValues(DynamicPropertyHolder& holder, TextureID cube, const Vector4f& decode, const Vector4f& boxMin, const Vector4f& boxMax,
                    const Vector4f& position, const Vector4f& secondPosition)
{
    holder.AddBuiltinTexture(kShaderTexSpecCube0, cube, kTexDimCUBE);
    holder.AddBuiltinVector(kShaderVecSpecCube0HDR, decode);
    // The four vectors after kShaderVecSpecCube0HDR are addressed by offset, with the maximum
    // before the minimum, so their numbering must stay consecutive. Of the second cube's block
    // just the fourth vector is used; its w carries the blend distance.
    holder.AddBuiltinVector(kShaderVecSpecCube0HDR + 1, boxMax);
    holder.AddBuiltinVector(kShaderVecSpecCube0HDR + 2, boxMin);
    holder.AddBuiltinVector(kShaderVecSpecCube0HDR + 3, position);
    holder.AddBuiltinVector(kShaderVecSpecCube1HDR + 3, secondPosition);
}

void ApplyWhenSet(DynamicPropertyHolder& holder)
{
    // An empty sheet with nothing pending is not applied.
    const DynamicPropertySheet& sheet = holder.GetSheet();
    if (sheet.GetPropertyCount() != 0 || sheet.HasPendingProperties())
        holder.Apply();
}

const VertexInputBindings* ApplyPass(Material& material, int32_t pass, ShaderPassContext& context)
{
    const Shader* shader = material.GetShader();
    // Null means the material has no shader or the pass could not be set; callers skip the draw in
    // that case.
    return shader != nullptr ? material.SetPass(pass, context, shader->GetActiveSubShaderIndex()) : nullptr;
}

// The whole screen under the unit projection, view rays at the quad distance.
void DrawScreen(GfxDevice& device, const Camera& camera, const VertexInputBindings* pass, float farPlane, float distance)
{
    // Saved before the orthographic projection replaces the matrices, because probe boxes drawn
    // afterwards need the camera's own.
    const DeviceMatricesState saved(device);
    LoadFullScreenOrthoMatrix(true, device, 0.0f, farPlane);
    device.SetWorldMatrix(Matrix4x4f::identity);
    DrawLightQuad(device, camera, pass, Rectf(0.0f, 0.0f, 1.0f, 1.0f), distance);
}
} // namespace deferredreflections

// With the quad at 0.3003 and the far plane at 1000 (limit 999), depth 10 and radius 3 span 7 to
// 13 and lie between the planes; depth 2 and radius 5 start at -3 and touch the near one; depth
// 500 and radius 600 cover the whole range. Touching a limit exactly counts as reaching it.
DeferredSphereClass ClassifyDeferredProbeSphere(float depth, float radius, float nearQuad, float farPlane)
{
    const bool reachesNear = depth - radius <= nearQuad;
    const bool reachesFar = depth + radius >= deferredreflections::kFarScale * farPlane;
    if (reachesNear && reachesFar)
        return kDeferredSphereWholeRange;
    return reachesNear || reachesFar ? kDeferredSphereTouchesPlane : kDeferredSphereBetweenPlanes;
}

int32_t ChooseDeferredReflectionsFormat(const DeviceCapabilities& caps, bool hdr)
{
    const int32_t half = int32_t(GfxRenderTextureFormat::ARGBHalf);
    const int32_t wide = int32_t(GfxRenderTextureFormat::ARGB2101010);
    // HDR without half-float support falls through to the same choice as without HDR: ten bits per
    // channel if available, else eight.
    if (hdr && caps.renderTextureFormatSupported[half])
        return half;
    return caps.renderTextureFormatSupported[wide] ? wide : int32_t(GfxRenderTextureFormat::ARGB32);
}

// Draws in order: default reflection first, then the sorted probes over it. On success the caller
// receives the temporary target and becomes responsible for it; null means it could not be created
// and nothing was drawn. The material's blend factors are changed on the way, so they do not keep
// their earlier values.
RenderTexture* DeferredRenderLoop::RenderReflectionProbes(DeferredRenderLoop& loop, RenderTexture* gbufferTarget, Material& material,
                                                          ShaderPassContext& context)
{
    using namespace deferredreflections;
    RenderLoopContext& loopContext = loop.context;
    Camera& camera = *loopContext.camera;
    GfxDevice& device = *CurrentGfxDevice();

    // 1-2: the buffer.
    const int32_t format = ChooseDeferredReflectionsFormat(device.GetCapabilities(), camera.GetUsingHDR());
    // Made without a depth buffer of its own, as the geometry target's is bound with it below.
    RenderTexture* reflections = AcquireDeferredTarget("Deferred Reflections", -1, -1, kDepthFormatNone, format);
    if (reflections == nullptr)
    {
        WarningString(FormatString("Failed to create RenderTexture with format %d", format).c_str());
        return nullptr;
    }
    loopContext.owner->SetBuiltinTexture(kBuiltinReflections, reflections);

    // 3-5: bound with the scene's depth and stencil, cleared, the first event.
    RenderSurfaceBase* color = reflections->GetColorSurface();
    RenderSurfaceBase* depth = gbufferTarget != nullptr ? gbufferTarget->GetDepthSurface() : nullptr;
    // Sharing the depth surface is what makes the stencil values of the geometry pass available to
    // the probe draws.
    RenderTexture::SetActiveMRT(1, &color, depth, &reflections, 0, -1, 0, 0);
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Clears colour alone. Clearing depth or stencil would destroy the scene data that the probes
    // are tested against.
    device.Clear(GfxClearFlags::Color, clear, 1.0f, 0);
    device.SetWindingFlip(false);
    camera.RunCommandBuffers(kCameraEventBeforeReflections, context);

    // 6-8: the camera, the states, the cube and the sheet.
    const float nearPlane = camera.GetProjectionNear();
    const float farPlane = camera.GetProjectionFar();
    const Vector3f cameraPosition = camera.GetPosition();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The third column is the camera's backward axis, as view space looks down -Z, which is why it
    // is negated when the sphere depth is measured. It is normalized to drop any scale; a
    // degenerate column becomes zero rather than a division by almost nothing, and every probe
    // then has depth 0.
    Vector3f viewAxis(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const float axisLength = Magnitude(viewAxis);
    viewAxis = axisLength < 1e-5f ? Vector3f(0.0f, 0.0f, 0.0f) : viewAxis / axisLength;
    // Culling front faces leaves the back ones, for boxes that reach the camera.
    const DeviceRasterState* rasterBack = device.CreateRasterState(RasterStateDesc{GfxCullMode::Front, 0, 0.0f});
    const DeviceDepthState* depthGreater = device.CreateDepthState(DepthStateDesc{0, kDeferredCompareGreater});
    const DeviceDepthState* depthAlways = device.CreateDepthState(DepthStateDesc{0, kDeferredCompareAlways});
    const DeviceStencilState* stencilOff = device.CreateStencilState(StencilOff());
    device.SetStencilState(stencilOff, 0);
    LoadDeferredLightVolumeMeshes();
    // May be null. Probes that cover the whole range are then still drawn, as they use the screen
    // quad, and the others are skipped.
    Mesh* cube = GetDeferredLightVolumeMesh("Cube.fbx");
    DynamicPropertyHolder holder(device);

    // 9-10: the default reflection over the whole screen, unless there is none.
    const ReflectionProbes* probes = GetReflectionProbes();
    const Texture* defaultTexture = probes != nullptr ? PPtr<Texture>(probes->GetDefaultTexture()).Get() : nullptr;
    const float infinity = std::numeric_limits<float>::infinity();
    // The black cube stands in for an absent default texture, so the built-ins hold defined values
    // either way. The infinite box contains any point, and the zero in the position's w turns box
    // projection off.
    SetProbeValues(holder, defaultTexture != nullptr ? defaultTexture->GetTextureID() : GetBlackCubeTextureID(),
                   probes != nullptr ? probes->GetDefaultDecodeValues(defaultTexture) : GetReflectionProbeDecodeValues(nullptr, 1.0f),
                   Vector4f(-infinity, -infinity, -infinity, 1.0f), Vector4f(infinity, infinity, infinity, 1.0f), Vector4f(0, 0, 0, 0),
                   Vector4f(0, 0, 0, 1));
    ApplyWhenSet(holder);
    context.properties.SetFloat(s_LightAsQuad.id, 1.0f);
    // One and Zero overwrite what is there, as this is the bottom layer. The factors have to be
    // set before ApplyPass for the draw to use them.
    material.SetFloat(s_SrcBlend.id, float(Lumisyn::kBlendOne));
    material.SetFloat(s_DstBlend.id, float(Lumisyn::kBlendZero));
    Vector4f ambient[7];
    PackSHVectors(loop.lightingInputs.ambientSH, ambient);
    // The packed harmonics go into seven consecutive built-in vectors starting at kShaderVecSHAr.
    for (int32_t i = 0; i < 7; ++i)
        SetBuiltinVector(device, kShaderVecSHAr + i, ambient[i]);
    const float quadDistance = kQuadDistanceScale * nearPlane;
    if (defaultTexture != nullptr)
    {
        const VertexInputBindings* pass = ApplyPass(material, 0, context);
        // Set after the pass so that this depth state, and not the pass's own, is in force for the
        // quad.
        device.SetDepthState(depthAlways);
        if (pass != nullptr)
            DrawScreen(device, camera, pass, farPlane, quadDistance);
    }

    // 11-12: the probes, small and important ones last.
    dynamic_array<ReflectionProbe*> sorted(kMemTempAlloc);
    // Other probe types are left out. Without a probe manager the list stays empty and the loop
    // below does nothing.
    if (probes != nullptr)
        for (ReflectionProbe* probe : probes->GetEnabledProbes())
            if (probe->m_Type == kReflectionProbeCube)
                sorted.push_back(probe);
    std::sort(sorted.begin(), sorted.end(), &CompareReflectionProbesForDeferred);
    // From here each probe is weighted by its alpha over what lies beneath: at alpha 0.25, three
    // quarters of the earlier result remain. This is why the sorting matters, as a later probe
    // covers an earlier one.
    material.SetFloat(s_SrcBlend.id, float(Lumisyn::kBlendSrcAlpha));
    material.SetFloat(s_DstBlend.id, float(Lumisyn::kBlendOneMinusSrcAlpha));
    const VertexInputBindings volumeInputs = GetDeferredLightVolumeInputs(device.GetCapabilities());
    for (const ReflectionProbe* probe : sorted)
    {
        const float blend = probe->m_BlendDistance;
        const Vector3f centre = probe->GetBoxCenter();
        const Vector3f extents = probe->GetBoxExtents();
        // The drawn box includes the blend zone, while the bounds given to the shader leave it
        // out. Extents of 5 and a blend of 1 give a reach of 6 and a scale of 12, with shader
        // bounds at the centre plus and minus 5.
        const Vector3f reach = extents + Vector3f(blend, blend, blend);
        Matrix4x4f model;
        model.SetTranslate(centre);
        model.Scale(reach * 2.0f);

        const Texture* texture = PPtr<Texture>(probe->GetTextureForMode()).Get();
        const Vector3f position = probe->GetTransform().GetPosition();
        SetProbeValues(holder, texture != nullptr ? texture->GetTextureID() : GetBlackCubeTextureID(), probe->GetDecodeValues(),
                       ToVector4(centre - extents, 1.0f), ToVector4(centre + extents, 1.0f),
                       ToVector4(position, probe->m_BoxProjection ? 1.0f : 0.0f), Vector4f(0, 0, 0, std::max(blend, kMinBlendDistance)));
        ApplyWhenSet(holder);

        const DeviceMatricesState saved(device);
        // This sphere encloses the whole blended box, so a sphere between the planes guarantees
        // that no face of the box is clipped by them. A reach of (6,6,6) gives a radius of about
        // 10.39.
        const float radius = Magnitude(reach);
        const float sphereDepth = Dot(centre - cameraPosition, -viewAxis);
        const DeferredSphereClass sphere = ClassifyDeferredProbeSphere(sphereDepth, radius, quadDistance, farPlane);
        context.properties.SetFloat(s_LightAsQuad.id, sphere == kDeferredSphereWholeRange ? 1.0f : 0.0f);
        bool marked = false;
        // Marking depends on the box being drawn complete, so boxes that may cross a plane go
        // without it.
        if (sphere == kDeferredSphereBetweenPlanes && cube != nullptr)
        {
            // If the marking pass cannot be set up, the probe is still drawn, with just the
            // scene-pixel test.
            if (PrepareStencilMarking(device, context, 0, kDeferredStencilDrawn) != nullptr)
            {
                DrawMeshNow(volumeInputs, *cube, model, -1);
                marked = true;
            }
            // Colour writes are restored even when marking failed, since the shading draw below
            // depends on them.
            SetAllColorWrites(device);
        }
        // Has to follow the marking, which sets a pass of its own, and the quad flag, which this
        // pass reads.
        const VertexInputBindings* pass = ApplyPass(material, 0, context);
        if (pass == nullptr)
            continue;
        // Only the scene's pixels, inside the mark when there is one (which the draw clears). A
        // probe covering the whole range takes the same test: it would otherwise inherit the last
        // probe's.
        const StencilStateDesc inside = marked ? BothFaces(1, 0x90, 0x10, kDeferredCompareEqual, kDeferredStencilZero)
                                               : BothFaces(1, 0x80, 0xFF, kDeferredCompareEqual, kDeferredStencilKeep);
        // A probe this large would have its box cut by both planes, so the screen quad shades it
        // instead and the cube is not needed.
        if (sphere == kDeferredSphereWholeRange)
        {
            device.SetStencilState(device.CreateStencilState(inside), 0x80);
            DrawScreen(device, camera, pass, farPlane, quadDistance);
            continue;
        }
        if (cube == nullptr)
            continue;
        // The near side of such a box may be clipped or behind the camera, so its front faces
        // cannot be relied on. A box that touches just the far plane keeps the states set by the
        // pass.
        if (sphereDepth - radius <= quadDistance)
        {
            // The camera is at or inside the box: its back faces where they lie behind the scene.
            device.SetRasterState(rasterBack);
            device.SetDepthState(depthGreater);
        }
        // The reference has to match the state chosen above: 0x90 with a mark, 0x80 without.
        device.SetStencilState(device.CreateStencilState(inside), marked ? 0x90 : 0x80);
        DrawMeshNow(volumeInputs, *cube, model, -1);
    }

    // 13-14.
    device.SetStencilState(stencilOff, 0);
    camera.RunCommandBuffers(kCameraEventAfterReflections, context);
    return reflections;
}

void DeferredRenderLoop::CompositeReflections(DeferredRenderLoop& loop, RenderTexture* reflections, RenderTexture* target,
                                              Material* material, ShaderPassContext& context)
{
    using namespace deferredreflections;
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // The second pass is the one drawn here, hence the count of at least two. The sub-shader count
    // is tested before the active sub-shader is asked for. On any failure the target is left as it
    // was.
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0 || runtime->GetActiveSubShader().GetPassCount() < 2 || reflections == nullptr)
        return;
    Camera& camera = *loop.context.camera;
    GfxDevice& device = *CurrentGfxDevice();
    const bool hdr = camera.GetUsingHDR();
    // Without HDR the result is source times target, with HDR their sum: a shader output of 0.8
    // over 0.5 gives 0.4 or 1.3. RenderReflectionProbes sets its own factors too, so neither
    // function relies on what the other left behind.
    material->SetFloat(s_SrcBlend.id, float(hdr ? Lumisyn::kBlendOne : Lumisyn::kBlendDstColor));
    material->SetFloat(s_DstBlend.id, float(hdr ? Lumisyn::kBlendOne : Lumisyn::kBlendZero));
    // The texture and the quad flag must be in the context before ApplyPass below picks them up.
    context.properties.SetTextureId(s_CameraReflections.id, reflections->GetTextureID(), kTexDim2D);
    context.properties.SetFloat(s_LightAsQuad.id, 1.0f);
    RenderTexture::SetActive(target, 0, -1, 0, 0);
    if (const VertexInputBindings* pass = ApplyPass(*material, 1, context))
        DrawScreen(device, camera, pass, camera.GetProjectionFar(), kQuadDistanceScale * camera.GetProjectionNear());
}
