/*
 * Normalises stored sampling settings and resolves them against device capabilities and the global
 * anisotropy limits. Apply works out the effective filter, wrap and anisotropy without changing
 * the stored values, while the clamping methods overwrite the stored fields.
 */
#include "Runtime/Graphics/GLTextureSettings.h"

#include <algorithm>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Texture.h"

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, int32_t(kTexFilterNearest), int32_t(kTexFilterTrilinear));
    m_WrapMode = std::clamp(m_WrapMode, int32_t(kTexWrapRepeat), int32_t(kTexWrapClamp));
}

int32_t GLTextureSettings::GetEffectiveAnisotropy() const
{
    // Decided before the global limits are read, so a global minimum cannot raise nearest
    // filtering or a stored 0 above 1.
    if (m_FilterMode == kTexFilterNearest || m_Aniso == 0)
        return 1;
    int32_t minimum;
    int32_t maximum;
    // With limits of 4 and 8, a stored 2 becomes 4, 6 stays and 16 becomes 8.
    Texture::GetGlobalAnisoLimits(minimum, maximum);
    // Raised to the minimum, or else lowered to the maximum.
    if (m_Aniso < minimum)
        return minimum;
    return std::min(m_Aniso, maximum);
}

int32_t GLTextureSettings::GetEffectiveWrapMode(int32_t dimension, bool nonPowerOfTwo) const
{
    // Other dimensions keep their stored wrap even on such a device.
    if (nonPowerOfTwo && GetDeviceCapabilities().npotSupport < 2 && dimension == kTexDim2D)
        return kTexWrapClamp;
    return m_WrapMode;
}

void GLTextureSettings::Apply(GfxDevice& device, TextureID texture, int32_t dimension, bool hasMips, int32_t,
                              int32_t, bool nonPowerOfTwo) const
{
    // The device's sampler call takes filter, wrap, anisotropy and bias; it derives the rest
    // (trilinear without mips, depth comparison) from the texture it created.
    int32_t filter = m_FilterMode;
    // Trilinear blends between mip levels, so without mips it is lowered in the local copy;
    // m_FilterMode is kept.
    if (filter == kTexFilterTrilinear && !hasMips)
        filter = kTexFilterBilinear;
    const TextureWrapMode wrap = TextureWrapMode(GetEffectiveWrapMode(dimension, nonPowerOfTwo));
    device.SetSamplerState(texture, TextureFilterMode(filter), wrap, GetEffectiveAnisotropy(), m_MipBias);
}

void GLTextureSettings::ApplyToCurrentDevice(TextureID texture, int32_t dimension, bool hasMips, int32_t sRGB,
                                             int32_t shadowSamplingMode, bool nonPowerOfTwo) const
{
    if (GfxDevice* device = CurrentGfxDevice())
        Apply(*device, texture, dimension, hasMips, sRGB, shadowSamplingMode, nonPowerOfTwo);
}

void GLTextureSettings::ClampForFormat(TextureFormat format)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // This replaces the stored filter, so the earlier choice is lost and bilinear drops to nearest
    // as well.
    if ((IsHalfTextureFormat(format) && !caps.halfFloatTexturesFilterable) ||
        (IsFloatTextureFormat(format) && !caps.floatTexturesFilterable))
        m_FilterMode = kTexFilterNearest;
}

void GLTextureSettings::ClampForRenderTextureFormat(int32_t renderTextureFormat)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // A format matched by more than one test needs every matching capability to keep its filter.
    if ((IsHalfOrDepthRenderTextureFormat(renderTextureFormat) && !caps.halfFloatTexturesFilterable) ||
        (IsFloatRenderTextureFormat(renderTextureFormat) && !caps.floatTexturesFilterable) ||
        (renderTextureFormat == kCapsRenderTextureFormatDepth && !caps.depthTexturesFilterable))
        m_FilterMode = kTexFilterNearest;
}
