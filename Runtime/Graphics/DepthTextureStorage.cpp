/*
 * Owns the pixel block and tracks whether a device texture exists for it. Replacing or freeing the
 * block leaves the upload state alone, so callers release the device texture separately.
 */
#include "Runtime/Graphics/DepthTextureStorage.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Memory/Allocation.h"

uint8_t* DepthTextureStorage::AllocateFilled(uint64_t size, uint8_t fill)
{
    // A size of 0 still requests one byte, so null can only mean that the allocation failed.
    uint8_t* memory = static_cast<uint8_t*>(
        AllocateWithLabelEx(size == 0 ? 1 : size, 32, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (memory != nullptr)
        std::memset(memory, fill, size);
    return memory;
}

void DepthTextureStorage::Replace(uint8_t* newMemory, uint32_t newSize)
{
    // Frees the old block first, so newMemory must not be the block already held. Ownership passes
    // to this storage.
    Free();
    memory = newMemory;
    dataSize = newSize;
}

void DepthTextureStorage::Free()
{
    if (memory != nullptr)
        FreeWithLabel(memory, kMemTexture);
    memory = nullptr;
    dataSize = 0;
}

void DepthTextureStorage::ReleaseDeviceTexture(Texture& texture, bool force)
{
    if (unreloadable && !force)
        return;
    // The flag prevents a second destroy and is cleared even when there is no device.
    if (uploaded)
        if (GfxDevice* device = CurrentGfxDevice())
            device->DestroyTexture(texture.GetMainTextureID());
    uploaded = false;
}

bool DepthTextureStorage::CanReupload(const Texture& texture) const
{
    return memory != nullptr || texture.IsStoredInFile();
}

bool DepthTextureStorage::CopyToImage(ImageView& image, int32_t width, int32_t height, int32_t format, int32_t blitMode) const
{
    if (memory == nullptr)
        return false;
    const ImageView level(width, height, width * GetBytesPerPixel(format), format, memory);
    ImageView::BlitImage(image, level, blitMode);
    return true;
}
