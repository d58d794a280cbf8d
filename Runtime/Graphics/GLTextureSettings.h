// The stored sampling settings of a texture and the rules that turn them into a device sampler
// state: the non-power-of-two wrap clamp, the global anisotropy limits and the filter clamps of
// formats the device cannot filter.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"

class GfxDevice;

// The stored forms of the device's sampler modes.
enum : int32_t
{
    kTexFilterNearest = int32_t(TextureFilterMode::Nearest),
    kTexFilterBilinear = int32_t(TextureFilterMode::Bilinear),
    kTexFilterTrilinear = int32_t(TextureFilterMode::Trilinear),
    kTexWrapRepeat = int32_t(TextureWrapMode::Repeat),
    kTexWrapClamp = int32_t(TextureWrapMode::Clamp),
};

struct GLTextureSettings
{
    int32_t m_FilterMode = kTexFilterBilinear;
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = kTexWrapRepeat;

    static const char* GetTypeString() { return "GLTextureSettings"; }

    void Reset() { *this = GLTextureSettings(); }
    // Filter into 0..2 and wrap into 0..1; anisotropy and bias stay as stored.
    void CheckConsistency();
    // The anisotropy the sampler receives under the global limits.
    int32_t GetEffectiveAnisotropy() const;
    // The wrap the sampler receives: clamp for a non-power-of-two 2D texture on a device without
    // full support.
    int32_t GetEffectiveWrapMode(int32_t dimension, bool nonPowerOfTwo) const;
    void Apply(GfxDevice& device, TextureID texture, int32_t dimension, bool hasMips, int32_t sRGB,
               int32_t shadowSamplingMode, bool nonPowerOfTwo) const;
    // The same on the current device; nothing without one.
    void ApplyToCurrentDevice(TextureID texture, int32_t dimension, bool hasMips, int32_t sRGB,
                              int32_t shadowSamplingMode, bool nonPowerOfTwo) const;
    // Point filtering for half and float formats the device does not filter.
    void ClampForFormat(TextureFormat format);
    void ClampForRenderTextureFormat(int32_t renderTextureFormat);

    bool operator==(const GLTextureSettings& other) const
    {
        return m_FilterMode == other.m_FilterMode && m_Aniso == other.m_Aniso && m_MipBias == other.m_MipBias &&
               m_WrapMode == other.m_WrapMode;
    }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};
