/*
 * Turns a list of renderers into RGBA bytes of albedo or emission. Both entry points go through
 * RenderMetaPass: RenderMetaPassImage draws the items into a temporary target, filled and then in
 * wireframe, and reads it back; the bytes are then copied out as they are or sent through
 * DilateAndDownsample. Alpha ties the stages together: the target is cleared to alpha 0, and a
 * texel still at 0 counts as empty, the only kind dilation fills. The device's matrices, wireframe
 * and sRGB write setting are put back afterwards, while the global shader properties stay as set.
 */
#include "Runtime/GI/GIMetaPass.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/Logging.h"

namespace gimetapass
{
int32_t s_VertexControl = -1;
int32_t s_FragmentControl = -1;
int32_t s_OneOverOutputBoost = -1;
int32_t s_MaxOutputValue = -1;
int32_t s_UseLinearSpace = -1;

enum : int32_t
{
    kAlbedoMode = 0,
    kEmissionMode = 1,
    kReadWriteDefault = 0,
    kReadWriteLinear = 1,
};

// The vectors act as switches in x and y. With flags 2 in emission mode the fragment vector is (0,
// 1, 0, 0); in albedo mode x is 1 whatever the flags say, and y still follows the two emission
// flags.
void SetGlobals(int32_t flags, int32_t mode)
{
    ShaderPropertyName::Init(&s_VertexControl, "vorna_MetaVertexControl");
    ShaderPropertyName::Init(&s_FragmentControl, "vorna_MetaFragmentControl");
    ShaderPropertyName::Init(&s_OneOverOutputBoost, "vorna_OneOverOutputBoost");
    ShaderPropertyName::Init(&s_MaxOutputValue, "vorna_MaxOutputValue");
    ShaderPropertyName::Init(&s_UseLinearSpace, "vorna_UseLinearSpace");
    ShaderPropertySheet& globals = GetGlobalShaderPassContext()->properties;
    const bool vertexControl = (flags & kMetaVertexControl) != 0;
    globals.SetVector(s_VertexControl, vertexControl ? Vector4f(1, 0, 0, 0) : Vector4f(0, 1, 0, 0));
    const float albedo = (flags & kMetaAlbedo) != 0 || mode == kAlbedoMode ? 1.0f : 0.0f;
    const float emission = (flags & (kMetaRealtimeEmission | kMetaBakedEmission)) != 0 ? 1.0f : 0.0f;
    globals.SetVector(s_FragmentControl, Vector4f(albedo, emission, 0, 0));
    LightmapSettings* settings = GetLightmapSettings();
    const float boost = settings != nullptr ? settings->GetGISettings().m_AlbedoBoost : 1.0f;
    // The reciprocal is sent: a boost of 4 gives 0.25. A boost of 0 falls back to 1 to avoid
    // dividing by zero, and missing settings count as a boost of 1.
    globals.SetFloat(s_OneOverOutputBoost, boost != 0.0f ? 1.0f / boost : 1.0f);
    globals.SetFloat(s_MaxOutputValue, 0.97f);
    globals.SetFloat(s_UseLinearSpace, IsShaderColorSpaceLinear() ? 1.0f : 0.0f);
}

// The value 4 in the material's lightmap flags overrules the other two: flags 1 draw for a
// realtime request, flags 5 (1 + 4) draw for none.
bool DrawsInEmission(int32_t flags, const Material& material)
{
    const uint32_t lightmap = material.GetLightmapFlags();
    const bool realtime = (lightmap & 1u) != 0 && (lightmap & 4u) == 0;
    const bool baked = (lightmap & 2u) != 0 && (lightmap & 4u) == 0;
    return ((flags & kMetaRealtimeEmission) != 0 && realtime) || ((flags & kMetaBakedEmission) != 0 && baked);
}

// Draws each usable material slot with the target, matrices and wireframe state the caller has
// set. An item or slot that cannot be drawn is skipped and does not stop the rest.
void DrawMetaItems(int32_t flags, const dynamic_array<MetaPassItem>& items, int32_t mode)
{
    GfxDevice& device = *CurrentGfxDevice();
    ShaderPassContext& context = *GetGlobalShaderPassContext();
    Material* fallback = Material::GetDefaultStandardMaterial();
    const int32_t fallbackPass = FindMetaPass(fallback);
    // The properties go into the same context that SetPass is given below, so they have to be in
    // place before the first slot is drawn.
    SetGlobals(flags, mode);
    for (const MetaPassItem& item : items)
    {
        MeshRenderer* renderer = dynamic_cast<MeshRenderer*>(Object::IDToPointer(int32_t(item.instanceID)));
        Mesh* mesh = renderer != nullptr ? renderer->GetCachedMesh() : nullptr;
        // A missing object or one of another type leaves mesh null, and the short-circuit then
        // keeps the null renderer from being asked for its materials.
        if (mesh == nullptr || renderer->GetMaterialCount() == 0)
            continue;
        const Vector4f& st = item.scaleOffset;
        // Both vectors get the same rectangle, so a Meta pass lands in the same place whichever of
        // the two it reads.
        device.GetBuiltinParamValues().vectors[kShaderVecLightmapST] = BuiltinVector4{st.x, st.y, st.z, st.w};
        device.GetBuiltinParamValues().vectors[kShaderVecDynamicLightmapST] = BuiltinVector4{st.x, st.y, st.z, st.w};
        for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        {
            Material* material = dynamic_cast<Material*>(Object::IDToPointer(renderer->GetMaterialID(slot)));
            // A null material gives -1 as well, so an empty slot is drawn with the default
            // material when that has a Meta pass.
            int32_t pass = FindMetaPass(material);
            Material* drawn = material;
            if (pass < 0)
            {
                drawn = fallback;
                pass = fallbackPass;
            }
            if (drawn == nullptr || pass < 0)
            {
                PrintConsole("GI: material '%s' does not have Meta pass, and could not find default material. Object '%s' will not be affecting GI.\n",
                             material != nullptr ? material->GetName() : "N/A", renderer->GetGameObject().GetName());
                continue;
            }
            // Tested on the material really drawn: a slot that fell back is judged by the default
            // material's flags, not by its own.
            if (mode == kEmissionMode && !DrawsInEmission(flags, *drawn))
                continue;
            const Shader* shader = drawn->GetShader();
            const VertexInputBindings* bindings = shader != nullptr ? drawn->SetPass(pass, context, shader->GetActiveSubShaderIndex()) : nullptr;
            if (bindings != nullptr)
                DrawMeshSubset(*bindings, *mesh, uint32_t(renderer->GetSubsetIndex(slot)));
        }
    }
}

// The early returns come before any device state is changed. Once drawing starts, the restoring
// code below runs even if the read-back fails, and only the read-back decides the result.
bool RenderMetaPassImage(int32_t mode, int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, int32_t flags, Image& image)
{
    image.ReformatFrom(width, height, kTexFormatARGB32, true);
    GfxDevice& device = *CurrentGfxDevice();
    // No target can be had on a device without 8-bit render textures.
    const DeviceCapabilities& caps = device.GetCapabilities();
    if (GetGlobalShaderPassContext() == nullptr || !caps.supportsRenderTextures || !caps.renderTextureFormatSupported[kRTFormatARGB32])
        return false;
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    RenderTexture* target =
        pool.Acquire(width, height, kDepthFormatNone, kRTFormatARGB32, 0, mode == kEmissionMode ? kReadWriteLinear : kReadWriteDefault, 0, 1);
    if (target == nullptr)
        return false;
    if (!target->IsCreated() && !target->Create())
    {
        pool.Release(target);
        return false;
    }
    // The caller may already be inside a frame; only a frame begun here is ended here.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    const bool sRGBWrite = device.GetSRGBWrite();
    // The write setting follows the target actually obtained, so encoding on write agrees with how
    // that target was made.
    device.SetSRGBWrite(target->GetSRGBReadWrite());
    RenderTexture::SetActive(target, 0, -1, 0, 0);
    // Alpha 0 is what DilationPass takes for an empty texel, so the clear marks the whole target
    // as unwritten.
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    device.Clear(GfxClearFlags::All, clear, 1.0f, 0);
    const Matrix4x4f world = device.GetWorldMatrix(), view = device.GetViewMatrix(), projection = device.GetProjectionMatrix();
    const bool flipY = device.GetProjectionFlipY();
    device.SetProjectionFlipY(false);
    Matrix4x4f ortho;
    // With identity view and world matrices this spreads the 0..1 square over the whole target: x
    // = 0.25 falls on column 16 of a target 64 wide.
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    DrawMetaItems(flags, items, mode);
    const bool wireframe = device.GetWireframe();
    // Filling leaves out texels whose centre no triangle covers. Drawing the edges as lines on top
    // reaches texels that narrow triangles would otherwise miss.
    device.SetWireframe(true);
    DrawMetaItems(flags, items, mode);
    device.SetWireframe(wireframe);
    ImageReference reference(image);
    // The read has to come before the target goes back to the pool, where another user could take
    // it and draw over it.
    const bool read = device.ReadPixelsToImage(reference, 0, 0, width, height, 0, 0);
    device.SetProjectionFlipY(flipY);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    pool.Release(target);
    if (beganFrame)
        device.EndFrame();
    // A, R, G, B → R, G, B, A.
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* texel = row + size_t(x) * 4;
            // Alpha is saved first because the shift overwrites it: the bytes 255, 10, 20, 30
            // become 10, 20, 30, 255.
            const uint8_t alpha = texel[0];
            texel[0] = texel[1];
            texel[1] = texel[2];
            texel[2] = texel[3];
            texel[3] = alpha;
        }
    }
    device.SetSRGBWrite(sRGBWrite);
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    return read;
}

// The size of out depends on the path: width x height x 4 bytes when postProcess is 0, otherwise
// that of the halved image. A 64 x 32 render with two downsamples writes 16 x 8 x 4 = 512 bytes.
bool RenderMetaPass(int32_t mode, int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* out, int32_t downsamples,
                    int32_t dilationPasses, int32_t flags, int32_t postProcess, const ChartMap* chartMap)
{
    Image image;
    if (!RenderMetaPassImage(mode, width, height, items, flags, image))
        return false;
    if (postProcess == 0)
    {
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(out + size_t(y) * size_t(width) * 4, image.GetRowPtr(y), size_t(width) * 4);
        return true;
    }
    // DilateAndDownsample expects rows exactly width x 4 bytes apart, so the image is packed row
    // by row instead of being passed directly.
    dynamic_array<uint8_t> packed(size_t(width) * size_t(height) * 4, kMemTempAlloc);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(packed.data() + size_t(y) * size_t(width) * 4, image.GetRowPtr(y), size_t(width) * 4);
    DilateAndDownsample(packed.data(), width, height, downsamples, dilationPasses, out, chartMap);
    return true;
}

// The chart value of an image texel: the chart map (of any resolution) scaled onto the image
// through a row and a column table, looked up only for the texels a pass asks about.
class ChartLookup
{
public:
    // Empty (no charts) without a usable map.
    ChartLookup(const ChartMap* chart, int32_t width, int32_t height) : m_Rows(kMemTempAlloc), m_Columns(kMemTempAlloc)
    {
        // This leaves m_Values null, which HasCharts reports. At must not be called then, as both
        // tables are empty.
        if (chart == nullptr || chart->values == nullptr || chart->width <= 0 || chart->height <= 0)
            return;
        m_Values = chart->values;
        m_Rows.resize_uninitialized(size_t(height));
        // Each entry is the index of a chart row's first value. With an image 8 high and a chart 4
        // high, y = 5 gives 5 * 4 / 8 = 2, times the chart's width. As y stays below height, the
        // row stays inside the chart, and the 64-bit product cannot overflow.
        for (int32_t y = 0; y < height; ++y)
            m_Rows[size_t(y)] = size_t(int64_t(y) * chart->height / height) * size_t(chart->width);
        m_Columns.resize_uninitialized(size_t(width));
        for (int32_t x = 0; x < width; ++x)
            m_Columns[size_t(x)] = size_t(int64_t(x) * chart->width / width);
    }
    bool HasCharts() const { return m_Values != nullptr; }
    uint32_t At(int32_t x, int32_t y) const { return m_Values[m_Rows[size_t(y)] + m_Columns[size_t(x)]]; }

private:
    // Points into the caller's chart map, which has to outlive the lookup.
    const uint32_t* m_Values = nullptr;
    dynamic_array<size_t> m_Rows;
    dynamic_array<size_t> m_Columns;
};

// A byte as a fraction of 255, exactly as float(byte) / 255.0f.
struct UnitBytes
{
    float values[256];
    UnitBytes()
    {
        for (int32_t i = 0; i < 256; ++i)
            values[i] = float(i) / 255.0f;
    }
};
const UnitBytes kUnitBytes;

// Grows the filled area by one texel, diagonals included. Source and destination must be different
// buffers: neighbours are read from source, so a texel filled in this pass cannot feed another one
// in the same pass. An empty texel without a usable neighbour is not written and keeps what
// destination held.
void DilationPass(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height, const ChartLookup& charts)
{
    const bool hasCharts = charts.HasCharts();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            const uint8_t* texel = source + at * 4;
            uint8_t* out = destination + at * 4;
            if (texel[3] != 0)
            {
                std::memcpy(out, texel, 4);
                continue;
            }
            const uint32_t own = hasCharts ? charts.At(x, y) : 0;
            float alphaSum = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
            int32_t n = 0;
            for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
                for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
                {
                    const size_t near = size_t(ny) * size_t(width) + size_t(nx);
                    const uint8_t* value = source + near * 4;
                    // The texel itself drops out here too, its alpha being 0. Neighbours with
                    // another chart value are ignored, so colour does not leak from one chart into
                    // the next.
                    if (value[3] == 0 || (hasCharts && charts.At(nx, ny) != own))
                        continue;
                    ++n;
                    if (value[3] == 255)
                    {
                        // Alpha 1: alpha * v / 255 is v / 255 exactly, so the table gives it.
                        alphaSum += 1.0f;
                        r += kUnitBytes.values[value[0]];
                        g += kUnitBytes.values[value[1]];
                        b += kUnitBytes.values[value[2]];
                        continue;
                    }
                    const float alpha = kUnitBytes.values[value[3]];
                    alphaSum += alpha;
                    r += alpha * float(value[0]) / 255.0f;
                    g += alpha * float(value[1]) / 255.0f;
                    b += alpha * float(value[2]) / 255.0f;
                }
            if (n == 0)
                continue;
            // Colour is weighted by alpha, while alpha is a plain mean over the n neighbours. Red
            // 200 at alpha 255 and red 100 at alpha 128 give red 63800 / 383 = 166 and alpha 191,
            // both truncated.
            out[0] = uint8_t(r / alphaSum * 255.0f);
            out[1] = uint8_t(g / alphaSum * 255.0f);
            out[2] = uint8_t(b / alphaSum * 255.0f);
            out[3] = uint8_t(alphaSum / float(n) * 255.0f);
        }
}
} // namespace gimetapass

// Null is accepted and gives -1, which lets DrawMetaItems pass empty slots and a missing default
// material. The sub-shader count is checked before the active one is asked for, and searching from
// the end makes the first match the last Meta pass.
int32_t FindMetaPass(const Material* material)
{
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return -1;
    const Lumisyn::SubShader& subShader = runtime->GetActiveSubShader();
    for (int32_t i = subShader.GetPassCount() - 1; i >= 0; --i)
        if (subShader.GetPass(i)->state.lightMode == Lumisyn::kLightModeMeta)
            return i;
    return -1;
}

bool RenderAlbedoMetaPass(int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* out, int32_t downsamples,
                          int32_t dilationPasses, int32_t flags, int32_t postProcess, const ChartMap* chartMap)
{
    // RenderMetaPassImage dereferences the current device, so its absence has to be caught before
    // going there.
    if (!HasGfxDevice())
    {
        ErrorString("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return gimetapass::RenderMetaPass(gimetapass::kAlbedoMode, width, height, items, out, downsamples, dilationPasses, flags, postProcess,
                                      chartMap);
}

bool RenderEmissionMetaPass(int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* out, int32_t downsamples,
                            int32_t dilationPasses, int32_t flags, int32_t postProcess, const ChartMap* chartMap)
{
    return gimetapass::RenderMetaPass(gimetapass::kEmissionMode, width, height, items, out, downsamples, dilationPasses, flags, postProcess,
                                      chartMap);
}

// The input image is left unchanged. Halving stops as soon as either side is 1, so 8 x 2 with
// three downsamples ends as 4 x 1, and out receives only that final size.
void DilateAndDownsample(const uint8_t* image, int32_t width, int32_t height, int32_t downsamples, int32_t dilationPasses, uint8_t* out,
                         const ChartMap* chartMap)
{
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // The passes alternate between two buffers: the even ones write into one that starts empty,
    // the odd ones into one that starts as the image (a texel a pass leaves alone keeps what its
    // buffer held). The first pass reads the image itself, so the image is copied only when a
    // pass or a step needs it as a buffer of its own.
    dynamic_array<uint8_t> a(kMemTempAlloc), b(kMemTempAlloc);
    if (dilationPasses != 1)
        a.assign(image, image + bytes);
    if (dilationPasses > 0)
    {
        // Zeros mean alpha 0, so texels the first pass cannot reach remain empty and can still be
        // filled by a later one.
        b.resize(bytes, 0);
        const gimetapass::ChartLookup charts(chartMap, width, height);
        for (int32_t pass = 0; pass < dilationPasses; ++pass)
        {
            gimetapass::DilationPass(pass == 0 ? image : a.data(), b.data(), width, height, charts);
            // After the swap the newest result is in a, whatever the number of passes, and the
            // halving below starts from there.
            a.swap(b);
        }
    }
    for (int32_t step = 0; step < downsamples && width > 1 && height > 1; ++step)
    {
        // Odd sizes are floored: the last row and column of an odd image are left out.
        const int32_t halfWidth = width / 2, halfHeight = height / 2;
        for (int32_t y = 0; y < halfHeight; ++y)
        {
            const uint8_t* top = a.data() + size_t(2 * y) * size_t(width) * 4;
            const uint8_t* bottom = top + size_t(width) * 4;
            // Halving works in place: row y is written at y * halfWidth, never ahead of the rows
            // still to be read. With a width of 4, row 1 goes to texels 2 and 3 while its sources
            // start at texel 8.
            uint8_t* target = a.data() + size_t(y) * size_t(halfWidth) * 4;
            for (int32_t x = 0; x < halfWidth; ++x)
                for (int32_t c = 0; c < 4; ++c)
                {
                    const size_t left = size_t(2 * x) * 4 + size_t(c), right = left + 4;
                    // The mean is truncated and ignores alpha: one texel of 200 beside three empty
                    // black ones gives 50. Dilating first keeps such dark mixes away from chart
                    // edges.
                    target[size_t(x) * 4 + size_t(c)] = uint8_t((uint32_t(top[left]) + top[right] + bottom[left] + bottom[right]) >> 2);
                }
        }
        width = halfWidth;
        height = halfHeight;
    }
    std::memcpy(out, a.data(), size_t(width) * size_t(height) * 4);
}
