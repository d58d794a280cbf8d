/*
 * Implements the cube on top of Texture2D by keeping six images in one shared pixel store.
 * Allocation checks the face size and lets the base class do the work, mip rebuilding treats each
 * face as its own image, and the upload sends the whole store in one device call. An upload may
 * drop the pixels afterwards, so changes to them have to come before it.
 */
#include "Runtime/Graphics/Cubemap.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace cubemaptransfer
{
IMPLEMENT_OBJECT_SERIALIZE(Cubemap, s_CubemapTransfer);
}

IMPLEMENT_OBJECT_CLASS(Cubemap, &Cubemap::InitializeCubemapClass, nullptr, &Cubemap::CleanupCubemapClass)

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(kFaceCount)
{
}

Cubemap::~Cubemap() = default;

// The base class fields come first in the stored form, then the source list; changing this order
// would break reading of existing data.
template<class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

void Cubemap::InitializeCubemapClass()
{
    RegisterObjectTransferFunctions(kClassID, &cubemaptransfer::s_CubemapTransfer);
}

void Cubemap::CleanupCubemapClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

// Both checks run before the base class is called, so a refused size changes nothing here. A size
// of 4 x 8 passes the first check and fails the second.
bool Cubemap::Allocate(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t, int32_t mipCount,
                       void* nativeTexture)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (height != width)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::Allocate(width, width, format, flags, kFaceCount, mipCount, nativeTexture);
}

void Cubemap::SendPixelsToDevice(bool recreate)
{
    if (GetGPUWidth() != GetGPUHeight() || m_TexData == nullptr || m_TexData->GetImageCount() != kFaceCount ||
        m_TexData->GetData() == nullptr)
    {
        ErrorString("GetGPUWidth() != GetGPUHeight() || GetImageCount() != 6");
        return;
    }
    // Pixels shared with another owner are separated first; without its own copy the upload is
    // given up.
    if (!MakeTextureDataUnique())
        return;
    GfxDevice* device = CurrentGfxDevice();
    if (device != nullptr)
    {
        // Takes an extra reference for the upload, which the device's release call below is handed
        // to give back.
        m_TexData->AddRef();
        // Storage is created on the first upload or on request; later uploads reuse it.
        const uint32_t flags = kTextureUploadAlways | (recreate || !m_TextureUploaded ? kTextureUploadCreateStorage : 0);
        device->CreateCubemapWithData(m_TexID, m_TexData->GetData(), m_TexData->GetImageSize() * kFaceCount, GetGPUWidth(),
                                      GfxTextureFormat(m_TexData->GetFormat()), m_MipCount,
                                      GfxTextureUploadFlags(flags));
        device->ReleaseSharedTextureData(m_TexData);
    }
    InsertTextureID(m_TexID, this);
    // Forced on each upload, so another wrap mode set earlier does not survive.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    PushSamplingSettings();
    m_TextureUploaded = true;
    if (device != nullptr)
        device->SetTextureDebugLabel(m_TexID, GetName());
    // An unreadable cube gives up its pixels once sent, so another call needs them loaded again or
    // stops at the check above.
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Cubemap::RebuildMipMaps()
{
    if (!HasMipChain())
        return;
    if (m_TexData != nullptr && IsAnyCompressedTextureFormat(m_TexData->GetFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_TexData == nullptr || m_TexData->GetImageCount() != kFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // The chain is written in place, so other users of a shared store must not see the change.
    if (!MakeTextureDataUnique())
        return;
    // Faces are filtered separately, so no texels blend across cube edges. The width is passed
    // twice because faces are square.
    for (int32_t face = 0; face < kFaceCount; ++face)
        GenerateMipChain(m_TexData->GetImagePixels(face), m_TexData->GetWidth(), m_TexData->GetWidth(), 1,
                         m_TexData->GetFormat());
}
