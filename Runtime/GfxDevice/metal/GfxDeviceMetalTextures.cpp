// Textures of every dimension on the Metal device: upload with the format table and the mip rule,
// region updates, sampler keys and their binding at draws.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalRenderPassDescriptor.h"
#include "Platform/Metal/MetalSamplerState.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/TextureCodec.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalTextureFormats.h"
#include "Runtime/GfxDevice/metal/MetalTextureRecords.h"
#include "Runtime/Utilities/Logging.h"

namespace gfxdevicemetaltextures
{
// Turns texture data into Metal textures kept under texture ids, and puts them on the encoder for
// drawing. The Create functions describe their data to UploadTexture, which picks a pixel format,
// reuses or makes the texture and fills it slice by slice. Bindings and sampler settings are
// recorded as ids and keys without touching the encoder. Such changes set m_TexturesDirty, and
// BindTexturesToEncoder clears it when it resolves the recorded ids to textures and samplers.
constexpr int32_t kRGBA32 = 4;
constexpr int32_t kPVRTCRGB4 = 32;
constexpr int32_t kPVRTCRGBA4 = 33;
// 4-bit PVRTC cube faces keep no level below 16 texels.
constexpr int32_t kPVRTCCubeMinimum = 16;

// Halves size once per level, rounding down and stopping at 1: 20 texels give 10, 5, 2, 1, 1.
uint32_t MipExtent(int32_t size, int32_t mip)
{
    return uint32_t(std::max(1, size >> mip));
}
} // namespace gfxdevicemetaltextures


// Keeps repeated uploads from flooding the log: the format's low six bits pick a bit in
// m_RefusedTextureFormats, and the message is printed while that bit is clear. A later refusal of
// the same format for another reason is therefore silent too.
bool GfxDeviceMetal::RefuseTextureFormat(GfxTextureFormat format, const char* why)
{
    const uint64_t bit = uint64_t(1) << (uint32_t(format) & 63);
    if ((m_RefusedTextureFormats & bit) == 0)
        ErrorStringMsg("Metal: texture format %d %s", int32_t(format), why);
    m_RefusedTextureFormats |= bit;
    return false;
}

// Makes or refills the texture of an id from packed data. The bytes are read slice by slice,
// within a slice from the largest mip level down, and within a level by depth layer. They reach
// the texture as they are, converted to the upload format, or decompressed to RGBA8. Running out
// of data keeps the levels written so far, while a failed conversion or write drops the id's
// texture.
void GfxDeviceMetal::UploadTexture(TextureID id, const MetalTextureUpload& upload)
{
    using namespace gfxdevicemetaltextures;
    const TextureCodec* codec = GetTextureCodec();
    if (!codec)
    {
        ErrorString("Metal: textures cannot be uploaded before the texture codec is installed");
        return;
    }
    if (upload.width <= 0 || upload.height <= 0 || upload.depth <= 0 || !upload.data)
        return;
    const int32_t format = int32_t(upload.format);
    int32_t uploadFormat = format;
    MetalPixelFormat pixelFormat = GetMetalTextureFormat(format, uploadFormat);
    // Decompression is the fallback for a compressed format without a Metal pixel format; the
    // decoded texels come in no blocks, so minimum stays 1.
    const bool decompress = pixelFormat == MetalPixelFormat::Invalid && codec->isCompressed(format);
    int32_t minimum = 1;
    if (decompress)
    {
        codec->warnDecompressing(format);
        pixelFormat = MetalPixelFormat::RGBA8Unorm;
        uploadFormat = kRGBA32;
    }
    else if (pixelFormat == MetalPixelFormat::Invalid)
    {
        RefuseTextureFormat(upload.format, "has no Metal pixel format");
        return;
    }
    else
    {
        const bool pvrtc4 = format == kPVRTCRGB4 || format == kPVRTCRGBA4;
        minimum = upload.type == MetalTextureType::TypeCube && pvrtc4 ? kPVRTCCubeMinimum : codec->minimumSize(format);
    }
    const bool volume = upload.type == MetalTextureType::Type3D;
    const int32_t largest = std::max({upload.width, upload.height, volume ? upload.depth : 1});
    int32_t fullChain = 1;
    // Counts the levels down to one texel: for 256, shifting by 8 still gives 1 and by 9 gives 0,
    // so fullChain ends at 9. Metal rejects a descriptor with more levels than that, which is why
    // it caps the count below.
    while (largest >> fullChain)
        ++fullChain;
    MetalTextureDescriptor descriptor;
    descriptor.textureType = upload.type;
    descriptor.pixelFormat = pixelFormat;
    descriptor.width = uint32_t(upload.width);
    descriptor.height = uint32_t(upload.height);
    descriptor.depth = volume ? uint32_t(upload.depth) : 1;
    descriptor.arrayLength = upload.type == MetalTextureType::Type2DArray ? uint32_t(upload.depth) : 1;
    descriptor.mipmapLevelCount = uint32_t(std::min(fullChain, GetMetalMipLevelsCreated(minimum, std::max(1, upload.mipCount))));

    // Decided: a texture of another size, format, shape or mip count is made anew, never
    // written into.
    MetalTextureRecord* record = LookupMetalTextureRecord(id);
    MetalTexture* existing = record ? record->texture : nullptr;
    std::shared_ptr<MetalTexture> created;
    if (!existing || existing->GetTextureType() != descriptor.textureType || existing->GetPixelFormat() != pixelFormat ||
        existing->GetWidth() != descriptor.width || existing->GetHeight() != descriptor.height || existing->GetDepth() != descriptor.depth ||
        existing->GetSliceCount() != (upload.type == MetalTextureType::TypeCube ? 6u : descriptor.arrayLength) ||
        existing->GetMipmapLevelCount() != descriptor.mipmapLevelCount)
    {
        created = m_Device->NewTexture(descriptor);
        if (!created || !RegisterMetalTexture(id, created, false))
        {
            ForgetMetalTexture(id);
            return;
        }
    }
    // Set ahead of the copies, so the early returns below leave it set as well.
    m_TexturesDirty = true;
    MetalTexture& texture = created ? *created : *existing;
    const uint32_t slices = texture.GetSliceCount();
    const bool convert = !decompress && uploadFormat != format;
    std::vector<uint8_t> scratch;
    for (uint32_t slice = 0; slice < slices; ++slice)
    {
        // The offset restarts from the stride for each slice, whatever the one before used up;
        // this matters when fewer levels are created than the data holds.
        size_t offset = size_t(upload.sliceStride) * slice;
        for (uint32_t level = 0; level < descriptor.mipmapLevelCount; ++level)
        {
            const uint32_t w = MipExtent(upload.width, int32_t(level));
            const uint32_t h = MipExtent(upload.height, int32_t(level));
            const uint32_t depth = volume ? MipExtent(upload.depth, int32_t(level)) : 1;
            const uint32_t size = codec->imageSize(int32_t(w), int32_t(h), format);
            for (uint32_t z = 0; z < depth; ++z, offset += size)
            {
                if (offset + size > upload.dataSize)
                {
                    ErrorStringMsg("Metal: the data of texture %d ends before mip level %u of slice %u", int32_t(id), level, slice);
                    return;
                }
                const uint8_t* source = static_cast<const uint8_t*>(upload.data) + offset;
                const MetalRegion region{0, 0, w, h, z, 1};
                bool written = false;
                if (decompress || convert)
                {
                    // Reused across levels: shrinking a vector keeps its storage, so the later,
                    // smaller levels allocate nothing.
                    scratch.resize(codec->imageSize(int32_t(w), int32_t(h), uploadFormat));
                    const bool ready = decompress ? codec->decompress(format, int32_t(w), int32_t(h), source, size, scratch.data())
                                                  : codec->convert(format, uploadFormat, int32_t(w), int32_t(h), source, scratch.data());
                    written = ready &&
                        texture.ReplaceRegion(region, level, slice, scratch.data(), codec->imageSize(int32_t(w), 1, uploadFormat), 0);
                }
                else
                    written = texture.ReplaceRegion(region, level, slice, source, codec->imageSize(int32_t(w), 1, format), size);
                if (!written)
                {
                    RefuseTextureFormat(upload.format, "could not be converted or written");
                    ForgetMetalTexture(id);
                    return;
                }
            }
        }
    }
}

void GfxDeviceMetal::CreateTexture2DWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t width, int32_t height,
                                             GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags)
{
    UploadTexture(texture, {MetalTextureType::Type2D, format, data, dataSize, 0, width, height, 1, mipCount});
}

void GfxDeviceMetal::CreateCubemapWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t faceSize, GfxTextureFormat format,
                                           int32_t mipCount, GfxTextureUploadFlags)
{
    // The data is six equal parts, each a face with its mips: 4 x 4 RGBA32 faces with 3 levels
    // take 64 + 16 + 4 = 84 bytes, so dataSize is 504 and face 2 starts at 168.
    UploadTexture(texture, {MetalTextureType::TypeCube, format, data, dataSize, dataSize / 6, faceSize, faceSize, 1, mipCount});
}

void GfxDeviceMetal::CreateVolumeTextureWithData(TextureID texture, const void* data, uint32_t dataSize, int32_t width, int32_t height,
                                                 int32_t depth, GfxTextureFormat format, int32_t mipCount)
{
    UploadTexture(texture, {MetalTextureType::Type3D, format, data, dataSize, 0, width, height, depth, mipCount});
}

void GfxDeviceMetal::CreateArrayTextureWithData(TextureID texture, const void* data, uint32_t sliceSize, int32_t width, int32_t height,
                                                int32_t layers, GfxTextureFormat format, int32_t mipCount)
{
    // Here the caller gives the size of one layer with its mips, which doubles as the stride. A
    // layer count of zero or less gives 0, and UploadTexture then returns without making a
    // texture.
    const uint32_t dataSize = layers > 0 ? sliceSize * uint32_t(layers) : 0;
    UploadTexture(texture, {MetalTextureType::Type2DArray, format, data, dataSize, sliceSize, width, height, layers, mipCount});
}

// Overwrites part of one mip level in slice 0 of an existing texture. The texture object stays the
// same, so bindings remain valid and m_TexturesDirty is not set. An id without a texture is
// ignored quietly, while a region needing more than dataSize bytes is logged and skipped.
void GfxDeviceMetal::UpdateTextureRegion2D(TextureID texture, int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height, const void* data,
                                           uint32_t dataSize, GfxTextureFormat format)
{
    const MetalTextureRecord* record = LookupMetalTextureRecord(texture);
    const TextureCodec* codec = GetTextureCodec();
    if (!record || !record->texture || !codec || !data)
        return;
    int32_t uploadFormat = int32_t(format);
    GetMetalTextureFormat(int32_t(format), uploadFormat);
    const uint32_t size = codec->imageSize(width, height, int32_t(format));
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || mip < 0 || size > dataSize)
    {
        ErrorStringMsg("Metal: texture region %dx%d at %d,%d of mip %d does not fit its %u bytes", width, height, x, y, mip, dataSize);
        return;
    }
    // Decided: the region goes to the mip level it names, in the texture's upload format.
    const void* pixels = data;
    std::vector<uint8_t> converted;
    if (uploadFormat != int32_t(format))
    {
        converted.resize(codec->imageSize(width, height, uploadFormat));
        if (!codec->convert(int32_t(format), uploadFormat, width, height, data, converted.data()))
            return;
        pixels = converted.data();
    }
    record->texture->ReplaceRegion({uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height)}, uint32_t(mip), 0, pixels,
        codec->imageSize(width, 1, uploadFormat), codec->imageSize(width, height, uploadFormat));
}

void GfxDeviceMetal::DestroyTexture(TextureID texture)
{
    // Passes that sampled it keep the texture until their command buffers complete.
    ForgetMetalTexture(texture);
    m_TexturesDirty = true;
}

std::shared_ptr<MetalTexture> GfxDeviceMetal::FindTexture(TextureID texture) const
{
    return LookupMetalTexture(texture);
}

// The pointer is borrowed: it carries no reference, so it is usable just as long as the texture is
// kept alive elsewhere. An unknown id gives null.
void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture)
{
    const MetalTextureRecord* record = LookupMetalTextureRecord(texture);
    return record ? record->texture : nullptr;
}

std::shared_ptr<MetalSamplerState> GfxDeviceMetal::GetTextureSampler(TextureID texture)
{
    const MetalTextureRecord* record = LookupMetalTextureRecord(texture);
    return record ? m_SamplerCache.Get(record->sampler) : nullptr;
}

// Settings live in the texture's record, so the texture has to be registered first; without a
// record they are dropped. The key's compare flag is left alone, which lets a shadow map keep it.
// Values are clamped to fit their bytes: an anisotropy of 300 is stored as 255.
void GfxDeviceMetal::SetSamplerState(TextureID texture, TextureFilterMode filter, TextureWrapMode wrap, int32_t anisotropy, float)
{
    // The state itself is found at the next bind.
    MetalTextureRecord* record = LookupMetalTextureRecord(texture);
    if (!record)
        return;
    MetalSamplerKey& key = record->sampler;
    key.filter = uint8_t(std::clamp(int32_t(filter), 0, 2));
    key.wrap = uint8_t(std::clamp(int32_t(wrap), 0, 255));
    key.anisotropy = uint8_t(std::clamp(anisotropy, 0, 255));
    m_TexturesDirty = true;
}

// Records ids, not textures, so a texture remade under the same id is picked up when
// BindTexturesToEncoder next runs. The stage value indexes m_BoundTextures, which is why stages
// other than vertex and fragment are turned away; units out of range are skipped.
void GfxDeviceMetal::BindTexture(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings)
{
    if (stage != ShaderStage::Vertex && stage != ShaderStage::Fragment)
        return;
    for (int32_t i = 0; i < count; ++i)
        if (bindings[i].unit >= 0 && bindings[i].unit < kTextureUnits)
            m_BoundTextures[int32_t(stage)][bindings[i].unit] = bindings[i].textureID;
    m_TexturesDirty = true;
}

// Unbinds textures that the given pass renders into, because sampling an attachment of the running
// pass gives undefined results. The id itself is cleared, so such a unit stays empty until
// BindTexture names it again.
void GfxDeviceMetal::ForgetAttachedTextures(const MetalRenderPassDescriptor& pass)
{
    std::vector<const MetalTexture*> attached;
    for (const MetalRenderPassColorAttachment& color : pass.colorAttachments)
        if (color.texture)
            attached.push_back(color.texture.get());
    for (const std::shared_ptr<MetalTexture>& texture : {pass.depthAttachment.texture, pass.stencilAttachment.texture})
        if (texture)
            attached.push_back(texture.get());
    for (int32_t stage = 0; stage < 2; ++stage)
        for (uint32_t unit = 0; unit < kTextureUnits; ++unit)
        {
            const MetalTextureRecord* record = LookupMetalTextureRecord(m_BoundTextures[stage][unit]);
            if (!record || !record->texture)
                continue;
            // Images are compared rather than pointers, since a stencil view is a texture object
            // of its own over the same depth image. One match is enough, as the unit is then
            // empty.
            for (const MetalTexture* texture : attached)
                if (texture->SharesImageWith(*record->texture))
                {
                    m_BoundTextures[stage][unit] = TextureID();
                    m_TexturesDirty = true;
                    break;
                }
        }
}

// Needs an open m_Encoder. Each id is looked up afresh, and units without a texture are passed
// over.
void GfxDeviceMetal::BindTexturesToEncoder()
{
    m_TexturesDirty = false;
    for (int32_t stage = 0; stage < 2; ++stage)
        for (uint32_t unit = 0; unit < kTextureUnits; ++unit)
        {
            const MetalTextureRecord* record = LookupMetalTextureRecord(m_BoundTextures[stage][unit]);
            if (!record || !record->texture)
                continue;
            // The record holds a plain pointer while the encoder is given a shared_ptr, so the
            // owning pointer is recovered from the texture itself.
            std::shared_ptr<MetalTexture> texture = record->texture->shared_from_this();
            const std::shared_ptr<MetalSamplerState>& sampler = m_SamplerCache.Get(record->sampler);
            if (stage == int32_t(ShaderStage::Vertex))
            {
                m_Encoder->SetVertexTexture(texture, unit);
                if (sampler)
                    m_Encoder->SetVertexSamplerState(sampler, unit);
            }
            else
            {
                m_Encoder->SetFragmentTexture(texture, unit);
                if (sampler)
                    m_Encoder->SetFragmentSamplerState(sampler, unit);
            }
        }
}
