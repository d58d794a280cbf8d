// Cube blending and mip-chain convolution for the reflection probes: full-face quads drawn into
// one face and level of a cube render texture at a time through three hidden shaders.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialTextureResolver.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace cubefiltering
{
// Property name IDs stay -1 until InitNames resolves them at engine initialisation, so no cube may
// be filtered before that.
int32_t s_MainTex = -1;
int32_t s_Texel = -1;
int32_t s_Level = -1;
int32_t s_Scale = -1;
int32_t s_Radius = -1;
int32_t s_TexA = -1;
int32_t s_TexB = -1;
int32_t s_Value = -1;

void InitNames(void*)
{
    ShaderPropertyName::Init(&s_MainTex, "_MainTex");
    ShaderPropertyName::Init(&s_Texel, "_Texel");
    ShaderPropertyName::Init(&s_Level, "_Level");
    ShaderPropertyName::Init(&s_Scale, "_Scale");
    ShaderPropertyName::Init(&s_Radius, "_Radius");
    ShaderPropertyName::Init(&s_TexA, "_TexA");
    ShaderPropertyName::Init(&s_TexB, "_TexB");
    ShaderPropertyName::Init(&s_Value, "_value");
}

// Materials are kept by instance ID; engine clean-up destroys them with the other objects.
int32_t s_BlendMaterial = 0;
int32_t s_BlurMaterial = 0;
int32_t s_CopyMaterial = 0;

// After clean-up the kept IDs name destroyed objects. Zeroing them lets the next use after a new
// initialisation start with fresh materials.
void ForgetMaterials(void*)
{
    s_BlendMaterial = s_BlurMaterial = s_CopyMaterial = 0;
}

const InitCleanupPairRegistrar s_Names(&InitNames, nullptr, 0);
const InitCleanupPairRegistrar s_MaterialLifetime(nullptr, &ForgetMaterials, 0);

// Successive quads of one call never share a depth.
constexpr float kDepthStep = 1.0f / 65536.0f;
// The step is a power of two, so each subtraction is exact in a float and the depths of a chain
// stay distinct: 0.99998474, then 0.99996948, and so on.
constexpr float kFirstDepth = 1.0f - kDepthStep;
constexpr int32_t kFilterPoint = 0;
constexpr int32_t kFilterTrilinear = 2;
constexpr float kBlurScale = 1.0f;
constexpr float kBlurRadius = 3.0f;

// Per face, the directions of the corners A..D at screen (0, 0), (1, 0), (1, 1), (0, 1).
constexpr float kFaceCorners[6][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},
    {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
};

// Null covers both a script mapper that does not exist yet and an unknown name; callers then
// report that filtering is unavailable.
Shader* FindShader(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->LookupShaderByName(name) : nullptr;
}

// A kept material counts only while it still resolves and still has its shader. Null tells the
// caller to make a new one.
Material* KeptMaterial(int32_t id)
{
    Material* material = PPtr<Material>(id).Get();
    return material != nullptr && material->GetShader() != nullptr ? material : nullptr;
}

Material* NewKeptMaterial(Shader& shader, int32_t& id)
{
    Material* material = Material::NewForShader(&shader, 61);
    id = material->GetInstanceID();
    return material;
}

Material* BlendMaterial()
{
    if (Material* material = KeptMaterial(s_BlendMaterial))
        return material;
    Shader* shader = FindShader("Hidden/CubeBlend");
    return shader != nullptr ? NewKeptMaterial(*shader, s_BlendMaterial) : nullptr;
}

// Both or neither.
bool FilterMaterials(Material*& blur, Material*& copy)
{
    blur = KeptMaterial(s_BlurMaterial);
    copy = KeptMaterial(s_CopyMaterial);
    if (blur != nullptr && copy != nullptr)
        return true;
    // Both shaders are looked up before either material is created, so a missing shader leaves the
    // stored IDs as they were.
    Shader* blurShader = FindShader("Hidden/CubeBlur");
    Shader* copyShader = FindShader("Hidden/CubeCopy");
    if (blurShader == nullptr || copyShader == nullptr)
        return false;
    blur = NewKeptMaterial(*blurShader, s_BlurMaterial);
    copy = NewKeptMaterial(*copyShader, s_CopyMaterial);
    return true;
}

// The destination made active at level 0, face 0, under full-screen matrices; the back buffer
// and the saved matrices come back at the end.
class CubeDrawScope
{
public:
    CubeDrawScope(GfxDevice& device, RenderTexture& destination) : m_Device(device)
    {
        RenderTexture::SetActive(&destination, 0, 0, 0, 0);
        // The matrices have to be saved here, before the full-screen ones replace them.
        m_View = device.GetViewMatrix();
        m_World = device.GetWorldMatrix();
        m_Projection = device.GetProjectionMatrix();
        LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
    }
    ~CubeDrawScope()
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetWorldMatrix(m_World);
        m_Device.SetProjectionMatrix(m_Projection);
        SetupDeviceViewProjection(m_Device);
    }
    CubeDrawScope(const CubeDrawScope&) = delete;
    CubeDrawScope& operator=(const CubeDrawScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_World;
    Matrix4x4f m_Projection;
};

// The sampled level of the spread step at a level of the given size.
float SpreadLevel(int32_t size, int32_t width, float r)
{
    // The 1x1 level samples level 7, whatever the length of the chain.
    if (size == 1)
        return 7.0f;
    // For a cube 128 wide, level 1 has r = 1/6, so v is about 8.51, k is 3 and the result about
    // 2.06. Levels 2 and 3 (r = 1/3 and 1/2) come to about 3.98 and 5.07, so the finished chain
    // grows blurry faster than the one it samples.
    const float v = std::pow(r, 1.9f) * 2.0f * float(width);
    // Negative for a small cube: the sampler clamps the level.
    const int32_t k = std::min(8, int32_t(std::floor(std::log2(v))));
    // The fraction runs in a straight line between powers of two instead of following the
    // logarithm: v = 12 lies halfway from 8 to 16 and gives 2.5, where log2(12) - 1 would be about
    // 2.58. Once k is capped at 8, larger values stay on that same line.
    const float low = std::ldexp(1.0f, k);
    return float(k - 1) + (v - low) / low;
}
} // namespace cubefiltering

// What the quads of one blend or convolution share: the material in use with its vertex bindings,
// the sheet of values waiting for the next quad, and the next depth. Each operation makes its own
// on the stack, inside a CubeDrawScope.
struct CubePassState
{
    CubePassState(GfxDevice& device, ShaderPassContext& context) : device(device), context(context), sheet(kMemTempAlloc) {}

    // The pass is applied only when the material changes; later quads apply only the sheet.
    void Select(Material& next)
    {
        if (material == &next)
            return;
        material = &next;
        const Shader* shader = next.GetShader();
        // RenderCubeFace passes these bindings to ImmediateStart, so Select has to run before the
        // first quad.
        bindings = next.SetPass(0, context, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0);
    }
    float NextDepth()
    {
        const float current = depth;
        depth -= cubefiltering::kDepthStep;
        return current;
    }

    GfxDevice& device;
    ShaderPassContext& context;
    Material* material = nullptr;
    const VertexInputBindings* bindings = nullptr;
    ShaderPropertySheet sheet;
    float depth = cubefiltering::kFirstDepth;
};

namespace cubefiltering
{
// Draws one quad over a whole face of one level. On entry the sheet must hold the values of this
// quad; on return it is empty, so callers fill it again for each face.
void RenderCubeFace(GfxDevice& device, CubePassState& state, RenderTexture& target, int32_t mip, int32_t face, float z)
{
    RenderTexture::SetActive(&target, mip, face, 0, 0);
    const DeviceCapabilities& caps = device.GetCapabilities();
    if (caps.prefersFullClears)
    {
        const float color[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        device.Clear(GfxClearFlags::Color, color, 1.0f, 0);
    }
    // The viewport changed with the level.
    if (caps.usesHalfTexelOffset)
        LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
    // The device receives a copy of the sheet, which can therefore be cleared at once for the next
    // quad.
    device.ApplyPropertySheetCopy(state.sheet);
    state.sheet.Clear(true);
    // Corners A, D, C, B at screen (0, 0), (0, 1), (1, 1), (1, 0).
    constexpr int32_t kOrder[4] = {0, 3, 2, 1};
    constexpr float kScreen[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    device.ImmediateStart(GfxPrimitiveType::Quads, state.bindings);
    for (int32_t i = 0; i < 4; ++i)
    {
        // Directions and screen positions must follow the same order. For face 0, i = 1 takes
        // corner D, direction (1, -1, 1), to screen (0, 1). The directions are not normalised,
        // since a cube lookup ignores their length.
        const float* direction = kFaceCorners[face][kOrder[i]];
        device.ImmediateSetTexCoordAll(direction[0], direction[1], direction[2]);
        device.ImmediateAddVertex(kScreen[i][0], kScreen[i][1], z);
    }
    device.ImmediateFinish();
}

// One quad per face of the mask: the material's pass with the source's level into target's level;
// a blur texel above 0 also gives the blur its kernel values.
void DrawFaces(CubePassState& state, Material& material, RenderTexture& source, RenderTexture& target, float sourceLevel, int32_t level,
               uint32_t faceMask, float blurTexel = 0.0f)
{
    state.Select(material);
    for (int32_t face = 0; face < 6; ++face)
    {
        // Bit n of the mask stands for face n, so a mask of 32 draws face 5 alone.
        if ((faceMask & (1u << face)) == 0)
            continue;
        // These values are set inside the loop because RenderCubeFace empties the sheet after each
        // quad.
        AssignMaterialTexture(state.sheet, s_MainTex, source.GetInstanceID());
        state.sheet.SetFloat(s_Level, sourceLevel);
        if (blurTexel > 0.0f)
        {
            state.sheet.SetFloat(s_Texel, blurTexel);
            state.sheet.SetFloat(s_Scale, kBlurScale);
            state.sheet.SetFloat(s_Radius, kBlurRadius);
        }
        RenderCubeFace(state.device, state, target, level, face, state.NextDepth());
    }
}
} // namespace cubefiltering

// Mixes two cubes into the destination, with t clamped to 0..1. Given the same cube twice it works
// as a copy, which is how a finished capture reaches the probe's own texture. It returns false,
// with nothing drawn, when the shader, the device or the pass context is missing.
bool ReflectionProbes::BlendCubemaps(Texture& a, Texture& b, RenderTexture& destination, float t)
{
    using namespace cubefiltering;
    Material* material = BlendMaterial();
    GfxDevice* device = HasGfxDevice() ? CurrentGfxDevice() : nullptr;
    ShaderPassContext* context = GetGlobalShaderPassContext();
    if (material == nullptr || device == nullptr || context == nullptr)
        return false;
    // The textures and the weight are the same for each quad, so they go on the material, before
    // Select applies its pass. Only the level changes, and it travels in the sheet.
    material->SetTexture(s_TexA, a.GetInstanceID());
    material->SetTexture(s_TexB, b.GetInstanceID());
    material->SetFloat(s_Value, std::clamp(t, 0.0f, 1.0f));
    const CubeDrawScope scope(*device, destination);
    CubePassState state(*device, *context);
    state.Select(*material);
    // Levels past 0 only exist in a mip chain the destination does not make itself.
    const bool allLevels = destination.HasMipChain() && !destination.GetGenerateMips();
    // A destination 128 wide runs through widths 128, 64 and so on to 1, which are levels 0 to 7.
    // Without allLevels the loop ends after level 0.
    for (int32_t level = 0, width = destination.GetWidth(); width >= 1; ++level, width /= 2)
    {
        for (int32_t face = 0; face < 6; ++face)
        {
            state.sheet.SetFloat(s_Level, float(level));
            // No face and level is drawn twice here, so the quads can share one depth.
            RenderCubeFace(*device, state, destination, level, face, kFirstDepth);
        }
        if (!allLevels)
            break;
    }
    return true;
}

// Blurs the chain of a level by level, using b as the second half of a ping-pong, and leaves the
// result in a. Level 0 of a is the source and is not redrawn. The work may be spread over several
// calls by faces or levels. It returns -1 when something needed is missing, otherwise 0 or 1; a 1
// can only come from a call whose mask contains face 5.
int32_t ReflectionProbes::ConvolveCubemap(RenderTexture* a, RenderTexture* b, uint32_t flags, uint32_t faceMask, int32_t firstMip,
                                          int32_t lastMip, bool fullChain)
{
    using namespace cubefiltering;
    Material* blur = nullptr;
    Material* copy = nullptr;
    GfxDevice* device = HasGfxDevice() ? CurrentGfxDevice() : nullptr;
    ShaderPassContext* context = GetGlobalShaderPassContext();
    if (a == nullptr || b == nullptr || !FilterMaterials(blur, copy) || device == nullptr || context == nullptr)
        return -1;
    // The refresh asks for the rest of the chain with a negative last level.
    if (lastMip < 0)
        lastMip = INT32_MAX;
    // Point filtering keeps the blur and copy passes on whole levels of their source, without
    // mixing in a neighbouring one.
    a->SetFilterMode(kFilterPoint);
    b->SetFilterMode(kFilterPoint);
    // When the caller already has a frame open it stays open: EndFrame below runs only if this
    // call began the frame.
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    const int32_t width = a->GetWidth();
    // Face 5 counts as the last one, so a chain filtered face by face reports completion only in
    // the call that includes it.
    const bool lastFace = (faceMask & 32u) != 0;
    int32_t result = 0;
    {
        const CubeDrawScope scope(*device, *a);
        CubePassState state(*device, *context);
        bool finished = false;
        // The size of one texel in the level being written: for width 128 that is 1/64 at level 1,
        // which is 64 wide, then 1/32 at level 2.
        float texel = 2.0f / float(width);
        for (int32_t size = width / 2, i = 1; size >= 1; size /= 2, texel *= 2.0f, ++i)
        {
            // Levels past lastMip are passed over without touching finished, which therefore
            // becomes true only if this call got as far as the 1x1 level.
            if (i > lastMip)
                continue;
            if (i >= firstMip)
            {
                // Odd levels go into B, even ones into A, each read from the other texture.
                const bool odd = (i & 1) != 0;
                // Level 1 is blurred from level 0 of a into b, level 2 from level 1 of b into a.
                // With two separate textures no pass samples the one it renders to.
                DrawFaces(state, *blur, odd ? *a : *b, odd ? *b : *a, float(i - 1), i, faceMask, texel);
            }
            else if (a != b && i == firstMip - 1 && (i & 1) != 0 && (flags & 1u) == 0)
            {
                // The first blurred level, being even, finds its source in B.
                DrawFaces(state, *copy, *a, *b, float(i), i, faceMask);
            }
            finished = size == 1;
        }
        // First b is completed: it already holds the odd blurred levels, and the even ones and
        // those below firstMip come from a. With width 8 and firstMip 2, levels 0, 1 and 2 are
        // copied and level 3 is already there. Then levels 1 and up of a are rewritten from b at
        // the spread levels, which needs the whole chain in one texture.
        if (finished && fullChain)
        {
            for (int32_t j = 0, size = width; size >= 1; ++j, size /= 2)
                if (j < firstMip || (j & 1) == 0)
                    DrawFaces(state, *copy, *a, *b, float(j), j, faceMask);
            // SpreadLevel returns fractional levels, so b must now blend between neighbouring
            // ones.
            b->SetFilterMode(kFilterTrilinear);
            float r = 1.0f / 6.0f;
            for (int32_t size = width / 2, t = 1; size >= 1; size /= 2, ++t, r += 1.0f / 6.0f)
                DrawFaces(state, *copy, *b, *a, SpreadLevel(size, width, r), t, faceMask);
            result = lastFace ? 1 : 0;
        }
        else if (a != b)
        {
            // Only odd levels ended up in b, hence the step of two levels and a quarter of the
            // size. For width 128 these are level 1 (64), 3 (16), 5 (4) and 7 (1); the even ones
            // are already in a.
            for (int32_t i = 1, size = width / 2; size >= 1; size /= 4, i += 2)
            {
                if (i < firstMip || i > lastMip)
                    continue;
                DrawFaces(state, *copy, *b, *a, float(i), i, faceMask);
                result = size == 1 && lastFace ? 1 : 0;
            }
        }
    }
    // Until a call returns 1, a stays point-filtered.
    if (result == 1)
        a->SetFilterMode(kFilterTrilinear);
    if (beganFrame)
        device->EndFrame();
    return result;
}
