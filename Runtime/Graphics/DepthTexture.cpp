/*
 * Carries the load, upload and release steps common to textures with a depth, leaving the upload
 * itself and the mip rebuilding to the derived kinds. Pixels and upload state live in m_Storage,
 * while size and format are kept here and change together with the memory.
 */
#include "Runtime/Graphics/DepthTexture.h"

DepthTexture::~DepthTexture()
{
    ReleaseDeviceTexture(true);
}

void DepthTexture::CleanupBeforeDestroy()
{
    ReleaseDeviceTexture(true);
    Texture::CleanupBeforeDestroy();
}

void DepthTexture::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

// An object just created by code has no pixels yet, so its upload waits until memory exists or
// another awake flag is set.
void DepthTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    if ((mode & ~kAwakeFromLoadCreatedByCode) != 0 || m_Storage.memory != nullptr)
        UploadToDevice(false);
}

void DepthTexture::CreateDeviceTexture()
{
    if (m_Storage.unreloadable)
        return;
    // Unreadable pixels are first sought on disk; uploading from memory is the fallback.
    if (!m_Storage.readable && ReloadFromDiskIfNeeded(nullptr, false))
        return;
    UploadToDevice(true);
}

bool DepthTexture::CopyToImage(ImageView& image, int32_t blitMode, bool, int32_t) const
{
    return m_Storage.CopyToImage(image, m_Width, m_Height, m_Format, blitMode);
}

void DepthTexture::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMaps();
    UploadToDevice(false);
}

bool DepthTexture::AdoptNewMemory(uint64_t allocationSize, uint32_t dataSize, uint8_t fill, int32_t width, int32_t height,
                                  int32_t depth, TextureFormat format, int32_t mipCount)
{
    // Allocating first means a failure leaves the old pixels, description and device texture
    // intact.
    uint8_t* memory = DepthTextureStorage::AllocateFilled(allocationSize, fill);
    if (memory == nullptr)
        return false;
    ReleaseDeviceTexture(true);
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
    m_Storage.Replace(memory, dataSize);
    SetTexelSize(1.0f / float(width), 1.0f / float(height));
    return true;
}
