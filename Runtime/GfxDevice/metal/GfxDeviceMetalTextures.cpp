// 2D textures, their samplers and their binding at draws on the Metal device.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalSamplerState.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const uint32_t kRGBA8Bytes = 4;

uint32_t MipExtent(int32_t size, int32_t mip)
{
    return uint32_t(std::max(1, size >> mip));
}

// The bytes per pixel of the formats kept as RGBA8 (converted on upload); 0 for the others.
uint32_t SourceBytesPerPixel(GfxTextureFormat format)
{
    switch (format)
    {
        case GfxTextureFormat::Alpha8: return 1;
        case GfxTextureFormat::RGB24: return 3;
        case GfxTextureFormat::RGBA32:
        case GfxTextureFormat::ARGB32:
        case GfxTextureFormat::BGRA32: return 4;
        default: return 0;
    }
}

// Rewrites pixels of format as RGBA8; an alpha texture samples as black with its alpha.
std::vector<uint8_t> ToRGBA8(GfxTextureFormat format, const uint8_t* source, size_t pixels)
{
    std::vector<uint8_t> rgba(pixels * kRGBA8Bytes);
    for (size_t i = 0; i < pixels; ++i)
    {
        uint8_t* out = &rgba[i * kRGBA8Bytes];
        const uint8_t* in = source + i * SourceBytesPerPixel(format);
        switch (format)
        {
            case GfxTextureFormat::Alpha8: out[0] = out[1] = out[2] = 0, out[3] = in[0]; break;
            case GfxTextureFormat::RGB24: out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255; break;
            case GfxTextureFormat::ARGB32: out[0] = in[1], out[1] = in[2], out[2] = in[3], out[3] = in[0]; break;
            case GfxTextureFormat::BGRA32: out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3]; break;
            default: std::memcpy(out, in, kRGBA8Bytes); break;
        }
    }
    return rgba;
}

// One sampler per filter, wrap and anisotropy: the key the device's sampler cache uses.
uint32_t SamplerKey(TextureFilterMode filter, TextureWrapMode wrap, int32_t anisotropy)
{
    return uint32_t(filter) | uint32_t(wrap) << 4 | uint32_t(std::clamp(anisotropy, 1, 16)) << 8;
}
} // namespace

bool GfxDeviceMetal::CheckTextureFormat(GfxTextureFormat format)
{
    if (SourceBytesPerPixel(format) != 0)
        return true;
    const uint64_t bit = uint64_t(1) << (uint32_t(format) & 63);
    if ((m_RefusedTextureFormats & bit) == 0)
        ErrorStringMsg("Metal: texture format %d has no storage on this device yet", int32_t(format));
    m_RefusedTextureFormats |= bit;
    return false;
}

void GfxDeviceMetal::CreateTexture2DWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t width, int32_t height,
                                             GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags)
{
    if (!CheckTextureFormat(format) || width <= 0 || height <= 0)
        return;
    MetalTextureDescriptor descriptor;
    descriptor.width = uint32_t(width);
    descriptor.height = uint32_t(height);
    descriptor.mipmapLevelCount = uint32_t(std::max(1, mipCount));
    std::shared_ptr<MetalTexture> created = m_Device->NewTexture(descriptor);
    if (!created)
        return;
    // The levels follow each other in data, largest first; a short buffer fills what it holds.
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t offset = 0;
    for (int32_t mip = 0; data && mip < int32_t(descriptor.mipmapLevelCount); ++mip)
    {
        const uint32_t w = MipExtent(width, mip), h = MipExtent(height, mip);
        const size_t size = size_t(w) * h * SourceBytesPerPixel(format);
        if (offset + size > dataSize)
            break;
        created->ReplaceRegion({0, 0, w, h}, uint32_t(mip), ToRGBA8(format, bytes + offset, size_t(w) * h).data(), size_t(w) * kRGBA8Bytes);
        offset += size;
    }
    TextureRecord& record = m_Textures[texture];
    record.texture = created;
    if (!record.sampler)
        SetSamplerState(texture, TextureFilterMode::Bilinear, TextureWrapMode::Repeat, 1, 0.0f);
    m_TexturesDirty = true;
}

void GfxDeviceMetal::UpdateTextureRegion2D(TextureID texture, int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height, const void* data,
                                           uint32_t dataSize, GfxTextureFormat format)
{
    auto found = m_Textures.find(texture);
    if (found == m_Textures.end() || !found->second.texture || !CheckTextureFormat(format))
        return;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || size_t(width) * height * SourceBytesPerPixel(format) > dataSize)
    {
        ErrorStringMsg("Metal: texture region %dx%d at %d,%d does not fit its %u bytes", width, height, x, y, dataSize);
        return;
    }
    found->second.texture->ReplaceRegion({uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height)}, uint32_t(std::max(0, mip)),
        ToRGBA8(format, static_cast<const uint8_t*>(data), size_t(width) * height).data(), size_t(width) * kRGBA8Bytes);
}

void GfxDeviceMetal::DestroyTexture(TextureID texture)
{
    // Passes that sampled it keep the texture until their command buffers complete.
    m_Textures.erase(texture);
    m_TexturesDirty = true;
}

std::shared_ptr<MetalTexture> GfxDeviceMetal::FindTexture(TextureID texture) const
{
    auto found = m_Textures.find(texture);
    return found == m_Textures.end() ? nullptr : found->second.texture;
}

void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture)
{
    return FindTexture(texture).get();
}

void GfxDeviceMetal::SetSamplerState(TextureID texture, TextureFilterMode filter, TextureWrapMode wrap, int32_t anisotropy, float)
{
    std::shared_ptr<MetalSamplerState>& sampler = m_Samplers[SamplerKey(filter, wrap, anisotropy)];
    if (!sampler)
    {
        MetalSamplerDescriptor descriptor;
        const MetalSamplerMinMagFilter minMag = filter == TextureFilterMode::Nearest ? MetalSamplerMinMagFilter::Nearest : MetalSamplerMinMagFilter::Linear;
        descriptor.minFilter = descriptor.magFilter = minMag;
        descriptor.mipFilter = filter == TextureFilterMode::Trilinear ? MetalSamplerMipFilter::Linear : MetalSamplerMipFilter::Nearest;
        const MetalSamplerAddressMode address = wrap == TextureWrapMode::Clamp ? MetalSamplerAddressMode::ClampToEdge : MetalSamplerAddressMode::Repeat;
        descriptor.sAddressMode = descriptor.tAddressMode = descriptor.rAddressMode = address;
        descriptor.maxAnisotropy = uint32_t(std::clamp(anisotropy, 1, 16));
        sampler = m_Device->NewSamplerState(descriptor);
    }
    m_Textures[texture].sampler = sampler;
    m_TexturesDirty = true;
}

void GfxDeviceMetal::BindTexture(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings)
{
    if (stage != ShaderStage::Vertex && stage != ShaderStage::Fragment)
        return;
    for (int32_t i = 0; i < count; ++i)
        if (bindings[i].unit >= 0 && bindings[i].unit < kTextureUnits)
            m_BoundTextures[int32_t(stage)][bindings[i].unit] = bindings[i].textureID;
    m_TexturesDirty = true;
}

void GfxDeviceMetal::BindTexturesToEncoder()
{
    m_TexturesDirty = false;
    for (int32_t stage = 0; stage < 2; ++stage)
        for (uint32_t unit = 0; unit < kTextureUnits; ++unit)
        {
            auto found = m_Textures.find(m_BoundTextures[stage][unit]);
            if (found == m_Textures.end() || !found->second.texture)
                continue;
            const TextureRecord& record = found->second;
            if (stage == int32_t(ShaderStage::Vertex))
            {
                m_Encoder->SetVertexTexture(record.texture, unit);
                if (record.sampler)
                    m_Encoder->SetVertexSamplerState(record.sampler, unit);
            }
            else
            {
                m_Encoder->SetFragmentTexture(record.texture, unit);
                if (record.sampler)
                    m_Encoder->SetFragmentSamplerState(record.sampler, unit);
            }
        }
}
