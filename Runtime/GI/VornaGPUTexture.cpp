/*
 * Wraps a borrowed block of pixel memory in the kit's texture and updater interfaces. A texture
 * takes over one updater and releases it with itself; the pixels stay with whoever supplied them.
 */
#include "Runtime/GI/VornaGPUTexture.h"

#include "Platform/GIKit/GeoAllocator.h"

VornaGPUTextureUpdater* VornaGPUTextureUpdater::Create(int32_t kind, int32_t rowPitch, void* memory, int32_t width, int32_t height,
                                                       int32_t colorSpace, int32_t outputFormat, int32_t outputIndex)
{
    return GEO_NEW(VornaGPUTextureUpdater, "VornaGPUTextureUpdater", kind, rowPitch, memory, width, height, colorSpace, outputFormat,
                   outputIndex);
}

VornaGPUTextureUpdater::VornaGPUTextureUpdater(int32_t kind, int32_t rowPitch, void* memory, int32_t width, int32_t height,
                                               int32_t colorSpace, int32_t outputFormat, int32_t outputIndex)
    : m_Kind(kind), m_RowPitch(rowPitch), m_Width(width), m_Height(height), m_Memory(memory), m_ColorSpace(colorSpace),
      m_OutputFormat(outputFormat), m_OutputIndex(outputIndex)
{
}

void VornaGPUTextureUpdater::Release()
{
    // The object frees itself through the allocator that Create used, so no member may be touched
    // afterwards.
    GEO_DELETE(this, "VornaGPUTextureUpdater");
}

VornaGPUTexture* VornaGPUTexture::Create(VornaGPUTextureUpdater* updater)
{
    // A null updater gives a null texture, so the two Create calls can be chained.
    return updater != nullptr ? GEO_NEW(VornaGPUTexture, "VornaGPUTexture", updater) : nullptr;
}

void VornaGPUTexture::Release()
{
    // The updater goes first, because m_Updater is gone once this object is deleted.
    if (m_Updater != nullptr)
        m_Updater->Release();
    m_Updater = nullptr;
    GEO_DELETE(this, "VornaGPUTexture");
}
