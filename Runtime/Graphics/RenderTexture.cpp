// The render texture's description: fields, setters with their refusals, the stored form,
// awake, memory accounting and sampling.
#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Utilities/Logging.h"

namespace rendertexture
{
IMPLEMENT_OBJECT_SERIALIZE(RenderTexture, s_RenderTextureTransfer);

constexpr int32_t kColorBytesPerPixel[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16,
                                                         8, 4, 4, 2, 1, 16, 8, 4, 4, 4, 4};
constexpr int32_t kDepthBytesPerPixel[3] = {0, 2, 4};
} // namespace rendertexture

// Graphics start makes the built-in textures through this class's post-initialisation.
IMPLEMENT_OBJECT_CLASS(RenderTexture, &RenderTexture::InitializeRenderTextureClass, &CreateBuiltinTextures,
                       &RenderTexture::CleanupRenderTextureClass)

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    if (GfxDevice* device = BackendGfxDevice())
        m_SecondaryTexID = device->NewTextureId();
}

RenderTexture::~RenderTexture()
{
    if (GfxDevice* device = BackendGfxDevice())
        device->ReleaseTextureId(m_SecondaryTexID);
}

template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

void RenderTexture::InitializeRenderTextureClass()
{
    RegisterObjectTransferFunctions(kClassID, &rendertexture::s_RenderTextureTransfer);
    InitializeGlobals();
    SetReleaseAllRenderTextures(&RenderTexture::ReleaseAll);
    InstallTemporaryRenderTexturePoolCallbacks();
    Lumisyn::GrabPass::InstallPassApplicationHooks();
}

void RenderTexture::CleanupRenderTextureClass()
{
    Lumisyn::GrabPass::RemovePassApplicationHooks();
    GrabPassTemp::Reset();
    RemoveTemporaryRenderTexturePoolCallbacks();
    DestroyTemporaryRenderTexturePool();
    ForgetBuiltinTextures();
    SetReleaseAllRenderTextures(nullptr);
    DestroyRenderTextureRegistry();
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

void RenderTexture::CleanupBeforeDestroy()
{
    Release();
    NotifyRenderTextureDestroyed(*this);
    UnlinkFromList();
    EraseTextureID(m_SecondaryTexID);
    Super::CleanupBeforeDestroy();
}

void RenderTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsRenderTextureDepthFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == kTexDimCUBE)
        m_Height = m_Width;
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsRenderTextureDepthFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    UnlinkFromList();
    LinkIntoList();
    UpdateTexelSizeAndMipCount(m_MipMap);
}

int64_t RenderTexture::GetRuntimeMemorySize() const
{
    return int64_t(m_AntiAliasing) * CalculateRenderTextureMemorySize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat,
                                                                      m_DepthFormat, m_Dimension, m_MipMap);
}

int32_t RenderTexture::GetSliceCount() const
{
    if (m_Dimension == kTexDim3D || m_Dimension == kTexDim2DArray)
        return m_VolumeDepth;
    return m_Dimension == kTexDimCUBE ? 6 : 1;
}

void RenderTexture::PushSamplingSettings()
{
    if (IsRenderTextureDepthFormat(m_ColorFormat) || m_SecondaryTexIDUsed || m_VRUsage != 0)
        m_TextureSettings.m_Aniso = 0;
    m_TextureSettings.ClampForRenderTextureFormat(m_ColorFormat);
    const bool nonPowerOfTwo = !IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height);
    m_TextureSettings.ApplyToCurrentDevice(m_TexID, m_Dimension, HasMipChain(), GetActiveSRGBFlag(),
                                           m_ShadowSamplingMode, nonPowerOfTwo);
    if (m_SecondaryTexIDUsed)
        m_TextureSettings.ApplyToCurrentDevice(m_SecondaryTexID, m_Dimension, HasMipChain(), GetActiveSRGBFlag(),
                                               m_ShadowSamplingMode, nonPowerOfTwo);
}

void RenderTexture::UpdateTexelSizeAndMipCount(bool mipMapped)
{
    m_MipCount = 1;
    if (m_Width == 0 || m_Height == 0)
        return;
    SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
    if (mipMapped)
        m_MipCount = CalculateMipMapCount3D(m_Width, m_Height, 1);
}

bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    ErrorStringObject(message, GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int32_t width)
{
    if (RefuseWhenCreated("Setting width of already created render texture is not supported!"))
        return;
    m_Width = width;
    UpdateTexelSizeAndMipCount(m_MipMap);
}

void RenderTexture::SetHeight(int32_t height)
{
    if (RefuseWhenCreated("Setting height of already created render texture is not supported!"))
        return;
    m_Height = height;
    UpdateTexelSizeAndMipCount(m_MipMap);
}

void RenderTexture::SetDimension(int32_t dimension)
{
    if (dimension < kTexDim2D || dimension > kTexDim2DArray)
    {
        ErrorStringObject(FormatString("Setting unsupported RenderTexture dimension %d (only 2D, Cube, 3D, 2DArray are "
                                       "supported)",
                                       dimension)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    if (dimension == m_Dimension)
        return;
    if (RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int32_t samples)
{
    // Exactly 1, 2, 4 and 8 pass.
    if (((samples - 1) & (samples | ~7)) != 0)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (samples == m_AntiAliasing)
        return;
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    if (RefuseWhenCreated("Setting mipmap mode of already created render texture is not supported!"))
        return;
    m_MipMap = IsMipMapAllowed(m_Dimension, mipMap);
    UpdateTexelSizeAndMipCount(m_MipMap);
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (m_MipMap && m_DepthFormat != kDepthFormatNone && !generate)
    {
        WarningStringObject("Mipmapped RenderTextures with manual mip generation can't have depth buffer",
                            GetInstanceID());
        generate = true;
    }
    if (generate == m_GenerateMips)
        return;
    if (RefuseWhenCreated("Setting mipmap generation of already created render texture is not supported!"))
        return;
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    const bool stored = sRGB && IsShaderColorSpaceLinear() && m_ColorFormat != ResolveRenderTextureFormat(kRTFormatDefaultHDR);
    if (stored == m_SRGB)
        return;
    if (RefuseWhenCreated("Setting sRGB mode of already created render texture is not supported!"))
        return;
    m_SRGB = stored;
}

void RenderTexture::SetVRUsage(int32_t usage)
{
    if (usage == m_VRUsage)
        return;
    if (RefuseWhenCreated("Setting VR usage of already created render texture is not supported!"))
        return;
    m_VRUsage = usage;
}

void RenderTexture::SetDepthFormat(int32_t format)
{
    if (format < kDepthFormatNone || format > kDepthFormat24)
    {
        ErrorString("Invalid DepthBufferFormat!");
        return;
    }
    if (format == m_DepthFormat)
        return;
    if (RefuseWhenCreated("Setting depth format of already created render texture is not supported!"))
        return;
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int32_t format)
{
    if (format == kRTFormatDefault)
        format = ResolveRenderTextureFormat(kRTFormatDefault);
    if (format < 0 || format >= kRTFormatCount)
    {
        ErrorString("Invalid RenderTextureFormat!");
        return;
    }
    if (RefuseWhenCreated("Setting color format of already created render texture is not supported!"))
        return;
    m_ColorFormat = format;
    if (IsRenderTextureDepthFormat(format) || m_VRUsage != 0)
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetShadowSamplingMode(int32_t mode)
{
    if (m_ColorFormat != kRTFormatShadowMap || mode == m_ShadowSamplingMode)
        return;
    m_ShadowSamplingMode = mode;
    PushSamplingSettings();
}

void RenderTexture::SetTexelSizeFlip(bool flip)
{
    if (GetDeviceCapabilities().usesOpenGLConventions)
        return;
    const float height = m_TexelSize.y < 0.0f ? -m_TexelSize.y : m_TexelSize.y;
    SetTexelSize(m_TexelSize.x, flip ? height : -height);
}

bool RenderTexture::IsMipMapAllowed(int32_t dimension, bool requested)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (!caps.supportsRenderTextureMips)
        return false;
    if ((dimension == kTexDimCUBE && caps.noMipsOnCubeRenderTextures) ||
        (dimension == kTexDim3D && caps.noMipsOn3DRenderTextures))
        return false;
    return requested;
}

int32_t ResolveRenderTextureFormat(int32_t format)
{
    GfxDevice* device = CurrentGfxDevice();
    if (format == kRTFormatDefault)
        return device != nullptr ? int32_t(device->GetDefaultRenderTextureFormat()) : kRTFormatARGB32;
    if (format == kRTFormatDefaultHDR)
        return device != nullptr ? int32_t(device->GetDefaultHDRRenderTextureFormat()) : kRTFormatARGBHalf;
    return format;
}

int32_t CalculateRenderTextureMemorySize(int32_t width, int32_t height, int32_t volumeDepth, int32_t colorFormat,
                                         int32_t depthFormat, int32_t dimension, bool mipMapped)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    int32_t bytes = colorFormat >= 0 && colorFormat < kRTFormatCount ? rendertexture::kColorBytesPerPixel[colorFormat] : 0;
    if ((colorFormat == kRTFormatShadowMap && caps.nativeShadowMapFormat) ||
        (colorFormat == kRTFormatDepth && caps.supportsDepthTextures))
        bytes = 0;
    int32_t color = bytes * width * height;
    if (dimension == kTexDim3D || dimension == kTexDim2DArray)
        color *= volumeDepth;
    else if (dimension == kTexDimCUBE)
        color *= 6;
    if (mipMapped && caps.supportsRenderTextureMips)
        color += color / 3;
    const int32_t depthBytes =
        depthFormat >= 0 && depthFormat <= kDepthFormat24 ? rendertexture::kDepthBytesPerPixel[depthFormat] : 0;
    return color + depthBytes * width * height;
}
