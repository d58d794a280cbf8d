/*
 * Draws a source texture over a whole render target, one quad for each material pass. A blit binds
 * its target, swaps the device's matrices for a full-screen set that a guard object puts back, and
 * fits the quad's texture coordinates to the source. Blit uses a copy material remembered by
 * instance ID and goes through BlitWithMaterial; BlitWithMaterialImpl works from shared material
 * data, and BlitMultiTap writes its vertices itself with one coordinate set per tap. Binding goes
 * through ActivateBlitTarget, whose choice of depth surface depends on the image filter being run.
 */
#include "Runtime/Camera/Cameras/Blit.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Cameras/ImageFilters.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialTextureResolver.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace blit
{
// An instance ID, 0 until GetBlitCopyMaterial has made the material.
int32_t s_CopyMaterial = 0;
// -1 stands for a name not looked up yet, which MainTex() tests.
int32_t s_MainTex = -1;
int32_t s_BlurOffsets = -1;

void InitNames(void*)
{
    ShaderPropertyName::Init(&s_MainTex, "_MainTex");
    ShaderPropertyName::Init(&s_BlurOffsets, "_BlurOffsets");
}

// Engine clean-up destroys the material with the other objects: only the pointer is dropped.
void ForgetCopyMaterial(void*)
{
    s_CopyMaterial = 0;
}

const InitCleanupPairRegistrar s_Names(&InitNames, nullptr, 0);
const InitCleanupPairRegistrar s_CopyMaterialLifetime(nullptr, &ForgetCopyMaterial, 0);

// A blit that comes before the registered init step looks the names up itself.
int32_t MainTex()
{
    if (s_MainTex == -1)
        InitNames(nullptr);
    return s_MainTex;
}

// The device's world, view and projection saved on entry; projection, view, then world are put
// back on every exit.
class FullScreenMatrices
{
public:
    // The three matrices are copied before the body runs, because the call in it replaces them on
    // the device.
    explicit FullScreenMatrices(GfxDevice& device)
        : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
    {
        LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
    }
    // The combined matrix is updated last, so that it is built from the restored view and
    // projection.
    ~FullScreenMatrices()
    {
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetWorldMatrix(m_World);
        m_Device.UpdateViewProjectionMatrix();
    }
    // A copy would put the matrices back a second time, at the end of its own life.
    FullScreenMatrices(const FullScreenMatrices&) = delete;
    FullScreenMatrices& operator=(const FullScreenMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// With no active texture in slot 0 the answer is false.
bool ActiveTextureMultisamples()
{
    const RenderTexture* active = RenderTexture::GetActive(0);
    return active != nullptr && active->GetAntiAliasing() > 1;
}

bool HasRandomWriteTargets(GfxDevice& device)
{
    const GfxDeviceCompute* compute = device.GetCompute();
    return compute != nullptr && compute->HasActiveRandomWriteTargets();
}

// Rebinding is needed when asked for, when leaving a multisampled texture (its resolve), or
// while random-write targets are bound; otherwise the blit draws where the device points.
void SetupBlitTarget(GfxDevice& device, bool setRenderTarget, RenderTexture* destination, int32_t face)
{
    // Asked before the rebind: ActivateBlitTarget changes the active texture, and the sample count
    // that matters is that of the texture being left.
    const bool multisampled = ActiveTextureMultisamples();
    if (setRenderTarget || multisampled || HasRandomWriteTargets(device))
        ActivateBlitTarget(destination, multisampled ? RenderTexture::kActivateResolveBound : 0u, face);
}

// The defaults, no flip and the full 0 to 1 range, are what a blit without a source draws with.
struct QuadMapping
{
    bool flip = false;
    Rectf rect{0.0f, 0.0f, 1.0f, 1.0f};
};

// A source rendered upside down draws with V swapped; a padded texture shows only its image.
QuadMapping MappingOf(const Texture* source)
{
    QuadMapping mapping;
    if (source == nullptr)
        return mapping;
    mapping.flip = source->GetTexelSize().y < 0.0f;
    // The size tests keep the divisions below from dividing by zero. An image of 100 by 60 in a
    // texture of 128 by 64 gives a rectangle 100/128 = 0.78125 wide and 60/64 = 0.9375 high, so
    // the padding is not drawn.
    if (source->GetLightmapFormat() == Texture::kUsagePadded && source->GetGPUWidth() > 0 && source->GetGPUHeight() > 0)
    {
        mapping.rect.width = float(source->GetDataWidth()) / float(source->GetGPUWidth());
        mapping.rect.height = float(source->GetDataHeight()) / float(source->GetGPUHeight());
    }
    return mapping;
}

void DrawMappedQuad(GfxDevice& device, const VertexInputBindings* bindings, const QuadMapping& mapping)
{
    GraphicsHelper::DrawQuad(device, bindings, mapping.flip, mapping.rect.x, mapping.rect.y, mapping.rect.width, mapping.rect.height);
}

// A material without a shader answers 0.
int32_t ActiveSubShaderOf(const Material& material)
{
    const Shader* shader = material.GetShader();
    return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
}
} // namespace blit

// Usually the remembered ID still leads to a material with a shader and the first test returns it.
// Null comes back, after an error is logged, when the shader cannot be looked up; Blit then draws
// nothing.
Material* GetBlitCopyMaterial()
{
    // Kept by instance ID: a material or shader destroyed meanwhile is made or found again.
    Material* material = PPtr<Material>(blit::s_CopyMaterial).Get();
    if (material != nullptr && material->GetShader() != nullptr)
        return material;
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->LookupShaderByName("Hidden/BlitCopy") : nullptr;
    if (shader == nullptr)
    {
        ErrorString("Unable to use Blit. Shader is not yet initialized!");
        return nullptr;
    }
    // A material that outlived its shader is given the shader found again and keeps its instance
    // ID, so no second material is made.
    if (material != nullptr)
        material->SetShader(shader);
    else
        material = Material::NewForShader(shader, 61);
    blit::s_CopyMaterial = material->GetInstanceID();
    return material;
}

bool SupportsMultisampledIntermediates()
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    return caps.supportsMSAA && caps.supportsMultisampleRenderbuffers;
}

bool SupportsMultisampledDepthResolve()
{
    return GetDeviceCapabilities().supportsMultisampledDepthResolve;
}

// The color surface decides: when it is missing or has fewer than two samples neither surface is
// marked, and the depth surface's own sample count is not looked at.
void MarkMultisampledSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr || color == nullptr || color->sampleCount < 2)
        return;
    device->SetSurfaceFlagsBackend(color, 4u, ~4u);
    if (depth != nullptr)
        device->SetSurfaceFlagsBackend(depth, 4u, ~4u);
}

// Both surfaces are set on every path. A null texture means the main surfaces and answers true; a
// texture that cannot be created also gives the main surfaces but answers false.
bool GetRenderTextureSurfaces(RenderTexture* texture, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    GfxDevice& device = *CurrentGfxDevice();
    if (texture != nullptr && !texture->Create())
    {
        color = device.GetMainColorSurface();
        depth = device.GetMainDepthSurface();
        return false;
    }
    const ImageFilterRunState& run = GetImageFilterRunState();
    RenderTexture* source = run.currentFilterSource;
    // The source's depth is borrowed only at equal width and height, as color and depth are bound
    // together. A 960 by 540 destination of a filter whose source is 1920 by 1080 gets its own
    // depth surface.
    if (texture != nullptr && texture == run.currentFilterDestination && run.insideImageFilter && source != nullptr &&
        source->GetWidth() == texture->GetWidth() && source->GetHeight() == texture->GetHeight())
    {
        // A filter's blit into the stage's destination keeps the scene's depth bound.
        source->Create();
        color = texture->GetColorSurface();
        depth = source->GetDepthSurface();
        return true;
    }
    color = texture != nullptr ? texture->GetColorSurface() : device.GetMainColorSurface();
    depth = texture != nullptr ? texture->GetDepthSurface() : device.GetMainDepthSurface();
    return true;
}

void ActivateBlitTarget(RenderTexture* texture, uint32_t flags, int32_t face)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    GetRenderTextureSurfaces(texture, color, depth);
    // Marked before the bind, and only on a device that supports both multisampled intermediates
    // and the resolve of their depth; if either is missing the surfaces stay as they are.
    if (color != nullptr && color->sampleCount >= 2 && SupportsMultisampledIntermediates() && SupportsMultisampledDepthResolve())
        MarkMultisampledSurfaces(color, depth);
    RenderTexture::SetActiveMRT(1, &color, depth, &texture, 0, face, 0, flags);
}

void Blit(ShaderPassContext& context, Texture* source, RenderTexture* destination)
{
    // Without a source nothing is drawn: the pixels of the current target are copied into the
    // destination. The area is the current camera's target rectangle or, with no manager or
    // camera, the destination's own size from the origin. If both are null the drawing path below
    // runs and assigns no texture.
    if (source == nullptr && destination != nullptr)
    {
        Rectf rect(0.0f, 0.0f, float(destination->GetGPUWidth()), float(destination->GetGPUHeight()));
        const RenderManager* manager = TryGetRenderManager();
        if (const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr)
            rect = camera->GetCurrentTargetPixelRect();
        const RectInt pixels = RoundRectToInt(rect);
        destination->GrabPixels(pixels.x, pixels.y, pixels.width, pixels.height);
        return;
    }
    if (Material* material = GetBlitCopyMaterial())
        BlitWithMaterial(context, source, destination, *material, -1, true, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

// Pass -1 draws all passes in order; another value must lie from 0 to the pass count minus 1. A
// wrong number is refused before the target or the matrices are touched, so the device stays as it
// was.
void BlitWithMaterial(ShaderPassContext& context, Texture* source, RenderTexture* destination, Material& material, int32_t pass,
                      bool setRenderTarget, int32_t face, const Vector2f& scale, const Vector2f& offset)
{
    using namespace blit;
    const int32_t passCount = material.GetPassCount();
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        ErrorString(FormatString("Invalid pass number (%d) for Graphics.Blit (Material \"%s\" with %d passes)", pass, material.GetName(),
                                 passCount)
                        .c_str());
        return;
    }
    GfxDevice& device = *CurrentGfxDevice();
    SetupBlitTarget(device, setRenderTarget, destination, face);
    // The source texture goes into this temporary sheet and not into the material, so the caller's
    // material keeps its own texture.
    ShaderPropertySheet sheet(kMemTempAlloc);
    const FullScreenMatrices matrices(device);
    if (source != nullptr && material.HasProperty(MainTex()))
    {
        AssignMaterialTexture(sheet, MainTex(), source->GetInstanceID());
        if (scale.x != 1.0f || scale.y != 1.0f || offset.x != 0.0f || offset.y != 0.0f)
            sheet.SetTextureScaleOffset(MainTex(), scale.x, scale.y, offset.x, offset.y);
    }
    const QuadMapping mapping = MappingOf(source);
    // With three passes, -1 gives the range 0 to 3 and so three draws; pass 1 gives 1 to 2 and so
    // one.
    const int32_t first = pass == -1 ? 0 : pass;
    const int32_t end = pass == -1 ? passCount : pass + 1;
    const int32_t subShader = ActiveSubShaderOf(material);
    for (int32_t i = first; i < end; ++i)
    {
        const VertexInputBindings* bindings = material.SetPass(i, context, subShader);
        // Applied again after each SetPass, since that call sets the pass up from the material,
        // which does not hold the source texture.
        device.ApplyPropertySheetCopy(sheet);
        DrawMappedQuad(device, bindings, mapping);
    }
}

// The source is used here only for the flip and the padding of the quad; it is not assigned to a
// property, so the texture to sample has to come with state.properties. The target is bound before
// the pass number is checked, and it stays bound when that check fails.
void BlitWithMaterialImpl(ShaderPassContext& context, Texture* source, RenderTexture* destination, const SharedMaterialData& state,
                          Shader& shader, int32_t pass, bool setRenderTarget, int32_t face)
{
    using namespace blit;
    GfxDevice& device = *CurrentGfxDevice();
    SetupBlitTarget(device, setRenderTarget, destination, face);
    const QuadMapping mapping = MappingOf(source);
    const FullScreenMatrices matrices(device);
    // The context is shared with other draws, so the material's keywords are added for this blit
    // and taken back at the end. An early return added between the two would leave them on for
    // whatever is drawn next.
    const ShaderKeywordSet savedKeywords = context.keywords;
    context.keywords |= state.keywords;
    const Lumisyn::RuntimeShader* runtime = shader.GetRuntimeShader();
    Lumisyn::SubShader* subShader = runtime != nullptr ? &runtime->GetActiveSubShader() : nullptr;
    // Without a runtime shader the count is 0: an explicit pass is then reported as invalid, and
    // -1 draws nothing, so the null sub-shader is not used.
    const int32_t passCount = subShader != nullptr ? subShader->GetPassCount() : 0;
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        const Material* material = PPtr<Material>(state.material).Get();
        ErrorString(FormatString("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass,
                                 material != nullptr ? material->GetName() : "", passCount)
                        .c_str());
    }
    else
    {
        const int32_t first = pass == -1 ? 0 : pass;
        const int32_t end = pass == -1 ? passCount : pass + 1;
        for (int32_t i = first; i < end; ++i)
        {
            const VertexInputBindings* bindings = subShader->GetPass(i)->ApplyPass(state.stateKey, &state.properties, context, &shader, nullptr);
            DrawMappedQuad(device, bindings, mapping);
        }
    }
    context.keywords = savedKeywords;
}

// The target is bound on every call and every pass of the material is drawn. Each offset is given
// in source texels and gets its own texture coordinate set, numbered like the tap.
void BlitMultiTap(ShaderPassContext& context, Texture* source, RenderTexture* destination, Material& material, int32_t tapCount,
                  const Vector2f* offsets, int32_t face)
{
    using namespace blit;
    GfxDevice& device = *CurrentGfxDevice();
    ActivateBlitTarget(destination, ActiveTextureMultisamples() ? RenderTexture::kActivateResolveBound : 0u, face);
    ShaderPropertySheet sheet(kMemTempAlloc);
    bool hasMainTexture = false;
    bool flip = false;
    Vector2f step(0.0f, 0.0f);
    if (source != nullptr)
    {
        hasMainTexture = material.HasProperty(MainTex());
        if (hasMainTexture)
            AssignMaterialTexture(sheet, MainTex(), source->GetInstanceID());
        flip = source->GetTexelSize().y < 0.0f;
        // One texel in texture coordinates: for a source 256 wide an offset of 1.5 becomes 1.5 /
        // 256 = 0.005859375. Without a source the step stays 0 and all taps fall on the same
        // point.
        step = Vector2f(1.0f / float(source->GetGPUWidth()), 1.0f / float(source->GetGPUHeight()));
    }
    const FullScreenMatrices matrices(device);
    const float vA = flip ? 1.0f : 0.0f;
    const float vB = 1.0f - vA;
    // For an upside-down source V runs from 1 to 0 over the quad, so the vertical offsets change
    // sign with it and each tap stays on the same side of the image.
    const float ySign = flip ? -1.0f : 1.0f;
    // Without taps there is no first offset to hand on.
    const Vector2f first = tapCount > 0 ? offsets[0] : Vector2f(0.0f, 0.0f);
    // Each row holds the texture coordinate U, V and then the vertex position x, y.
    const float corners[4][4] = {{0, vA, 0, 0}, {0, vB, 0, 1}, {1, vB, 1, 1}, {1, vA, 1, 0}};
    const int32_t subShader = ActiveSubShaderOf(material);
    for (int32_t pass = 0, passes = material.GetPassCount(); pass < passes; ++pass)
    {
        // Set before SetPass, so that the pass is set up with this blit's first offset and flip
        // value.
        material.SetColor(s_BlurOffsets, Vector4f(first.x, first.y, 0.0f, vA));
        const VertexInputBindings* bindings = material.SetPass(pass, context, subShader);
        device.ApplyPropertySheetCopy(sheet);
        device.ImmediateStart(GfxPrimitiveType::Quads, bindings);
        for (const float* corner : corners)
        {
            // The coordinates must be set before the vertex that takes them. For an unflipped
            // source of 256 by 256 and an offset of (2, 1), the corner at (1, 1) gets U = 1 +
            // 2/256 = 1.0078125 and V = 1 + 1/256 = 1.00390625.
            for (int32_t tap = 0; tap < tapCount; ++tap)
                device.ImmediateSetTexCoord(tap, offsets[tap].x * step.x + corner[0], ySign * offsets[tap].y * step.y + corner[1], 0.0f);
            device.ImmediateAddVertex(corner[2], corner[3], 0.1f);
        }
        device.ImmediateFinish();
    }
    // After the call the material's main texture is empty, whatever it held before; a caller that
    // uses the material again has to set the texture anew.
    if (hasMainTexture)
        material.SetTexture(MainTex(), 0);
}

// Writes to the material itself, so the texture stays set after the blit, unlike the temporary
// sheets above. A null argument or a material without the main texture property changes nothing.
void SetBlitSourceOnMaterial(Material* material, Texture* texture)
{
    if (material == nullptr || texture == nullptr || !material->HasProperty(blit::MainTex()))
        return;
    material->SetTexture(blit::MainTex(), texture->GetInstanceID());
    // Scale and offset go back to the whole texture, so that values left from an earlier use do
    // not shift or crop the source.
    material->SetTextureScaleOffset(blit::MainTex(), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}
