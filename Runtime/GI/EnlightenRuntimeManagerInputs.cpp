// What the GI manager sends the kit about the scene: the realtime lights, resent when their
// fingerprints change, and the ambient environment as a small cube of linear radiance, rendered or
// filled when its hash changes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/GIKit/EnlightenUpdateManager.h"
#include "Runtime/Camera/Cameras/CameraDeviceState.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GILights.h"
#include "Runtime/GI/HLRTManager.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Math/HalfFloat.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"

namespace enlighteninputs
{
// Environment face i draws the six-pass skybox's pass for it.
constexpr int32_t kSkyboxPassOfFace[6] = {2, 3, 4, 5, 0, 1};
constexpr int32_t kLightMask = 4;

const GISettings* CurrentGISettings()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetGISettings() : nullptr;
}

// A cube buffer holds its six faces one after another without padding, each resolution x
// resolution texels of four floats. At resolution 8, face 2 starts at float 2 * 8 * 8 * 4 = 512.
void FillFace(float* buffer, int32_t resolution, int32_t face, const ColorRGBAf& color)
{
    float* texel = buffer + size_t(face) * size_t(resolution) * size_t(resolution) * 4;
    for (int32_t i = 0; i < resolution * resolution; ++i, texel += 4)
    {
        texel[0] = color.r;
        texel[1] = color.g;
        texel[2] = color.b;
        texel[3] = color.a;
    }
}

// A pooled r x r target of the format with its surfaces, or null.
RenderTexture* AcquireCreated(int32_t resolution, int32_t format)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    RenderTexture* target = pool.Acquire(resolution, resolution, kDepthFormat24, format, 0, 0, 0, 1);
    // A target that cannot create its surfaces goes straight back to the pool, so the caller has
    // to release just what it gets as non-null.
    if (target != nullptr && !target->IsCreated() && !target->Create())
    {
        pool.Release(target);
        return nullptr;
    }
    return target;
}

// Draws the skybox six times into one square target, reads each face back and converts it into the
// buffer. Each false return comes before the first draw and leaves the buffer untouched; true
// means that all six faces went through the conversion.
bool RenderSkybox(Material& skybox, int32_t resolution, float* buffer)
{
    GfxDevice& device = *CurrentGfxDevice();
    ShaderPassContext* context = GetGlobalShaderPassContext();
    if (!device.GetCapabilities().supportsRenderTextures || context == nullptr)
        return false;
    // The call can come inside or outside a frame. A frame is opened just when none is, and the
    // guard below closes only that one, on the early returns as well as at the end.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    struct EndFrame
    {
        GfxDevice& device;
        bool began;
        ~EndFrame()
        {
            if (began)
                device.EndFrame();
        }
    } endFrame{device, beganFrame};
    if (!device.IsDeviceUsable())
        return false;
    const int32_t half = int32_t(GfxRenderTextureFormat::ARGBHalf);
    const DeviceCapabilities& caps = device.GetCapabilities();
    // Half floats are tried first because they keep sky values above 1, which an 8-bit target
    // would clamp. The 8-bit format is the fallback both when half is unsupported and when its
    // target could not be made.
    RenderTexture* target = caps.renderTextureFormatSupported[half] ? AcquireCreated(resolution, half) : nullptr;
    const bool readHalf = target != nullptr;
    if (target == nullptr && caps.renderTextureFormatSupported[kRTFormatARGB32])
        target = AcquireCreated(resolution, kRTFormatARGB32);
    if (target == nullptr)
        return false;
    // The image format has to match the target that was actually obtained, since
    // ConvertEnvironmentFace picks its decoding from it.
    Image image(resolution, resolution, readHalf ? kTexFormatRGBAHalf : kTexFormatRGBA32);
    SavedDeviceState saved;
    // Saved before the active target, the matrices and the light parameters are changed, and
    // restored before the target returns to the pool, so the device is not left drawing into a
    // texture that someone else may acquire.
    SaveDeviceState(device, saved);
    RenderTexture::SetActive(target, 0, -1, 0, 0);
    device.SetUserFrontFaceFlip(true);
    Matrix4x4f projection;
    // A field of view of 90 degrees with an aspect of 1 makes the six views meet exactly at the
    // cube's edges, without gaps or overlap.
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
    device.SetProjectionMatrix(projection);
    device.SetWorldMatrix(Matrix4x4f::identity);
    // The sun's direction without its colour.
    Vector3f direction(0.0f, 0.0f, -1.0f);
    const RenderSettings* settings = GetRenderSettings();
    // The sun's rotation is applied to (0, 0, -1), so an unrotated sun gives that vector itself.
    // The same default stays when there are no settings, no sun or no transform.
    if (const Light* sun = settings != nullptr ? settings->GetSun() : nullptr)
        if (const Transform* transform = sun->GetGameObject().QueryComponent<Transform>())
            direction = RotateVectorByQuat(transform->GetRotation(), direction);
    BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    builtins.vectors[kShaderVecWorldSpaceLightPos0] = BuiltinVector4{direction.x, direction.y, direction.z, 0.0f};
    // With a zero colour, a sky shader that scales its sun by this value adds none of it to the
    // environment.
    builtins.vectors[kShaderVecForwardLightColor0] = BuiltinVector4{0.0f, 0.0f, 0.0f, 0.0f};
    const Shader* shader = skybox.GetShader();
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // A shader whose active subshader has exactly six passes is drawn as one pass per face.
    // Anything else, a missing runtime shader included, is drawn as a sphere around the camera.
    const bool sixPasses = runtime != nullptr && runtime->GetSubShaderCount() > 0 && runtime->GetActiveSubShader().GetPassCount() == 6;
    for (int32_t face = 0; face < 6; ++face)
    {
        device.SetViewMatrix(CubeFaceWorldToCamera(face, Vector3f(0.0f, 0.0f, 0.0f)));
        const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // The same target serves all six faces, so colour and depth of the previous face must go
        // first. Where the sky draws nothing, the face stays black.
        device.Clear(GfxClearFlags::All, clear, 1.0f, 0);
        if (sixPasses)
            DrawSkyboxFace(skybox, kSkyboxPassOfFace[face], *context);
        else
            DrawSkyboxSphere(skybox, *context);
        ImageReference reference(image);
        device.ReadPixelsToImage(reference, 0, 0, resolution, resolution, 0, 0);
        // Devices differ in which row of a render texture comes first. The flip gives the faces
        // one row order on all of them before they are stored.
        if (!device.GetCapabilities().renderTextureOriginTop)
            ImageView::FlipImageY(image);
        EnlightenRuntimeManager::ConvertEnvironmentFace(image, face, buffer, settings != nullptr ? settings->GetAmbientIntensity() : 1.0f);
    }
    device.SetUserFrontFaceFlip(false);
    RestoreDeviceState(device, *context, saved);
    GetTemporaryRenderTexturePool().Release(target);
    return true;
}
} // namespace enlighteninputs

// Compares the lights collected now with those sent before. The key is the light's hash, so a
// changed light appears twice in the difference: its old hash among the removals and its new one
// among the additions. An unchanged light costs no more than its hash.
void EnlightenRuntimeManager::SyncLights()
{
    using namespace enlighteninputs;
    const GISettings* settings = CurrentGISettings();
    dynamic_array<Light*> collected(kMemTempAlloc);
    // Without settings, or with realtime lightmaps off, the mask is 0. Whatever the collection
    // then leaves out is taken from the kit below as a removal.
    CollectGILights(collected, settings != nullptr && settings->m_EnableRealtimeLightmaps ? kLightMask : 0);
    SortedKeyArray<LightEntry> current;
    for (Light* light : collected)
        current.Append(LightEntry{CalculateLightHash(*light), uint32_t(light->GetInstanceID())});
    dynamic_array<LightEntry> additions(kMemTempAlloc), removals(kMemTempAlloc);
    if (SortedKeyArray<LightEntry>::Difference(m_Lights, current, additions, removals) == 0)
        return;
    // Removed from the highest position down, each by moving the last entry into its place.
    dynamic_array<int64_t> positions(kMemTempAlloc);
    for (const LightEntry& entry : removals)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->RemoveLight(ToGeoGuid(entry.key));
        // All positions are looked up before the first RemoveAt, because each removal can move
        // another entry.
        positions.push_back(m_Lights.Find(entry.key));
    }
    // With entries A B C D and positions 1 and 3 to remove, 3 goes first and drops D, then 1 is
    // filled with C, leaving A C. In rising order, removing 1 would move D there and position 3
    // would no longer exist.
    std::sort(positions.begin(), positions.end(), [](int64_t a, int64_t b) { return a > b; });
    for (int64_t position : positions)
        if (position >= 0)
            m_Lights.RemoveAt(size_t(position));
    for (const LightEntry& entry : additions)
    {
        // The entry is recorded even if its light can no longer be found, so the next comparison
        // does not report the same hash as new again.
        m_Lights.Append(entry);
        if (const Light* light = dynamic_cast<const Light*>(Object::IDToPointer(int32_t(entry.instanceID))))
            UpdateGILight(entry.key, *light, m_UpdateManager, GetFalloffTable());
    }
}

// The default hash stands for no realtime environment. A real one needs realtime lightmaps on and
// either lighting mode 0 or baked lightmaps off: mode 1 with baking on gives the default hash,
// mode 1 with baking off gives the calculated one.
Hash128 EnlightenRuntimeManager::GetEnvironmentHash() const
{
    const GISettings* settings = enlighteninputs::CurrentGISettings();
    if (settings == nullptr || !settings->m_EnableRealtimeLightmaps ||
        !(settings->m_EnvironmentLightingMode == 0 || !settings->m_EnableBakedLightmaps))
        return Hash128();
    return CalculateEnvironmentHash();
}

void EnlightenRuntimeManager::UpdateEnvironment()
{
    const Hash128 hash = GetEnvironmentHash();
    // Without a manager the hash is not stored, so the difference remains and the environment is
    // sent once a manager exists.
    if (hash == m_EnvironmentHash || m_UpdateManager == nullptr)
        return;
    const Geo::GeoGuid guid = ToGeoGuid(m_EnvironmentGuid);
    if (!hash.IsValid())
        m_UpdateManager->EnvironmentChanged(guid);
    else
    {
        // 96 bytes is 6 faces * 4 floats * 4 bytes per float for one texel position. At resolution
        // 8 the buffer takes 96 * 64 = 6144 bytes.
        const int32_t size = 96 * m_EnvironmentResolution * m_EnvironmentResolution;
        if (m_EnvironmentBufferSize != size)
        {
            VORNA_FREE(kMemGI, m_EnvironmentBuffer);
            m_EnvironmentBuffer = static_cast<float*>(VORNA_MALLOC_ALIGNED(kMemGI, size_t(size), 16));
            // A failed allocation records size 0, so a later update does not take the null buffer
            // for a fitting one and allocates again. RenderEnvironment returns false for null.
            m_EnvironmentBufferSize = m_EnvironmentBuffer != nullptr ? size : 0;
        }
        if (RenderEnvironment(m_EnvironmentResolution, m_EnvironmentBuffer))
            m_UpdateManager->UpdateEnvironment(guid, m_EnvironmentResolution, m_EnvironmentBuffer);
        else
            m_UpdateManager->EnvironmentChanged(guid);
    }
    // Reached on all three outcomes above, since the lighting of systems and probe sets depends on
    // the environment whether it was replaced or went away. The hash is then stored even if
    // rendering failed, so the next attempt waits until the hash differs.
    m_UpdateManager->MarkAllSystemsAndProbeSetsDirty();
    m_EnvironmentHash = hash;
}

// Fills the six faces according to the ambient mode. False means there is nothing to send, and
// UpdateEnvironment then passes on the guid alone.
bool EnlightenRuntimeManager::RenderEnvironment(int32_t resolution, float* buffer)
{
    using namespace enlighteninputs;
    const RenderSettings* settings = GetRenderSettings();
    if (buffer == nullptr || settings == nullptr || resolution <= 0)
        return false;
    switch (settings->GetAmbientMode())
    {
        case 0:
        {
            Material* skybox = settings->GetSkyboxMaterial();
            // The device test has to come before RenderSkybox, which dereferences the current
            // device at once.
            return skybox != nullptr && HasGfxDevice() && RenderSkybox(*skybox, resolution, buffer);
        }
        case 1:
        {
            // In face order: face 2 takes the sky colour, face 3 the ground colour and the four
            // sides the equator colour.
            const ColorRGBAf colors[6] = {GetAmbientEquatorColorScaled(*settings), GetAmbientEquatorColorScaled(*settings),
                                          GetAmbientSkyColorScaled(*settings),     GetAmbientGroundColorScaled(*settings),
                                          GetAmbientEquatorColorScaled(*settings), GetAmbientEquatorColorScaled(*settings)};
            Image face(resolution, resolution, kTexFormatRGBA32);
            for (int32_t i = 0; i < 6; ++i)
            {
                const ColorRGBA32 color = ColorToRGBA32(colors[i]);
                for (int32_t y = 0; y < resolution; ++y)
                    for (int32_t x = 0; x < resolution; ++x)
                        std::memcpy(face.GetRowPtr(y) + size_t(x) * 4, &color, 4);
                // The colours pass through 8-bit texels and the same conversion as a face read
                // back from the device. The intensity is 1, so the conversion adds no scaling of
                // its own.
                ConvertEnvironmentFace(face, i, buffer, 1.0f);
            }
            return true;
        }
        default:
        {
            // This colour is linear already, so it is written as floats directly and skips the
            // gamma conversion of the other modes.
            const ColorRGBAf sky = GetLinearAmbientSkyColor(*settings);
            for (int32_t i = 0; i < 6; ++i)
                FillFace(buffer, resolution, i, sky);
            return true;
        }
    }
}

// Converts one image to linear floats at its face's place. The destination is the start of the
// whole cube, not of the face, and an image in any other format leaves it unchanged.
void EnlightenRuntimeManager::ConvertEnvironmentFace(const ImageView& image, int32_t face, float* destination, float intensity)
{
    const TextureFormat format = image.GetFormat();
    if (format != kTexFormatRGBA32 && format != kTexFormatRGBAHalf)
        return;
    const int32_t width = image.GetWidth(), height = image.GetHeight();
    // The offset is computed from the image's own size, so the image must have the cube's
    // resolution. Face 3 of a 16 x 16 cube starts at float 3 * 16 * 16 * 4 = 3072.
    float* out = destination + size_t(face) * size_t(width) * size_t(height) * 4;
    const bool linear = IsShaderColorSpaceLinear();
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = image.GetRowPtr(y);
        for (int32_t x = 0; x < width; ++x, out += 4)
        {
            for (int32_t c = 0; c < 3; ++c)
            {
                float g;
                // The intensity scales the gamma value, before the conversion to linear: byte 51
                // at intensity 2 gives 51 * 2 / 255 = 0.4. Doubling the intensity therefore more
                // than doubles the resulting radiance.
                if (format == kTexFormatRGBA32)
                    g = float(row[size_t(x) * 4 + size_t(c)]) * intensity / 255.0f;
                else
                {
                    uint16_t bits;
                    // A half texel is 8 bytes with 2 per channel, so green of texel 3 lies at byte
                    // 3 * 8 + 2 = 26. Copying the bytes avoids reading them through a pointer of
                    // another type.
                    std::memcpy(&bits, row + size_t(x) * 8 + size_t(c) * 2, 2);
                    const float value = HalfToFloat(bits);
                    // In linear colour space the value read is linear, so it goes to gamma first.
                    // The intensity then acts on gamma values here as it does for bytes, and one
                    // conversion below serves both formats.
                    g = (linear ? ShaderLinearToGamma(value) : value) * intensity;
                }
                out[c] = ShaderGammaToLinear(g);
            }
            out[3] = 1.0f;
        }
    }
}
