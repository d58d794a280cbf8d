/*
 * Stores one output texture of a procedural material and decides what its device texture shows as
 * it awakes, is released and is created again. m_Output.uploadState steers this: awaking uploads
 * the baked pixels or a placeholder unless suitable content is already there, and a release resets
 * the state so that a later awake uploads again. CloneForMaterial builds on Create and then lays
 * the source's description over the new texture, keeping the clone's own device state. The format
 * rule runs on the loading thread and again at the end of every awake, which also covers textures
 * made by Create.
 */
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace proceduraltexture
{
IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture, s_ProceduralTextureTransfer);
} // namespace proceduraltexture

IMPLEMENT_OBJECT_CLASS(ProceduralTexture, &ProceduralTexture::InitializeProceduralTextureClass, nullptr,
                       &ProceduralTexture::CleanupProceduralTextureClass)

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_BakedData(kMemTexture)
{
}

ProceduralTexture::~ProceduralTexture() = default;

// The order of the calls is the stored layout, so a field moved here no longer matches existing
// data. The two identifiers travel through locals because the description keeps each as two 32-bit
// halves: uid 1 with linkedUID 2 is stored as 0x0000000100000002 and split again after a read.
template<class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    uint64_t textureUID = m_Output.GetStoredTextureUID();
    transfer.Transfer(textureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Output.type, "Type");
    transfer.Transfer(m_Output.alphaSource, "AlphaSource");
    uint64_t alphaSourceUID = m_Output.GetStoredAlphaSourceUID();
    transfer.Transfer(alphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_Output.alphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Transfer(m_Output.alphaSourceIsInverted, "m_AlphaSourceIsInverted");
    transfer.Align();
    transfer.Transfer(m_Output.mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Output.format, "Format");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_TextureParameters, "m_TextureParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    if (transfer.IsReading())
    {
        m_Output.SetStoredTextureUID(textureUID);
        m_Output.SetStoredAlphaSourceUID(alphaSourceUID);
        // The unsigned cast catches negative values too: -1 becomes 4294967295, exceeds 3 and
        // falls back to format 0.
        if (uint32_t(m_Output.format) > 3)
            m_Output.format = 0;
    }
}

ProceduralTexture* ProceduralTexture::Create(AwakeFromLoadMode mode, MemoryLabel label)
{
    auto* texture = static_cast<ProceduralTexture*>(Object::Produce(kClassID, 0, label, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(mode);
    return texture;
}

ProceduralTexture* ProceduralTexture::CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial* material)
{
    ProceduralTexture* clone = Create(kAwakeFromLoadCreatedByCode, kMemBaseObject);
    if (clone == nullptr)
        return nullptr;
    clone->m_SubstanceMaterial.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
    clone->m_Owner = material;
    // Create has already awoken the clone, so its upload state and flags describe its own device
    // texture. They are put back after the copy: with the state of a baked source, the clone would
    // count as baked although its own m_BakedData is empty.
    const ProceduralOutputDesc kept = clone->m_Output;
    clone->m_Output = source.m_Output;
    clone->m_Output.textureInstanceID = clone->GetInstanceID();
    clone->m_Output.uploadState = kept.uploadState;
    clone->m_Output.flags = (kept.flags & ~kProceduralOutputClearedOnClone) | kProceduralOutputRepointProperties;
    // Taken from the source, as the clone has a device texture ID of its own; it goes with the
    // repoint flag set above.
    clone->m_PreviousTextureID = source.GetTextureID();
    clone->SetName(source.GetName());
    clone->SetLightmapFormat(source.GetLightmapFormat());
    clone->SetStoredColorSpaceNoApply(source.GetStoredColorSpace());
    // The copy samples as the texture it replaces does.
    clone->m_TextureSettings = source.m_TextureSettings;
    return clone;
}

void ProceduralTexture::CleanupBeforeDestroy()
{
    ReleaseDeviceTexture(false);
    Super::CleanupBeforeDestroy();
}

void ProceduralTexture::AwakeFromLoadOnLoadingThread()
{
    ApplyTextureFormatRule();
}

// Derives the two runtime fields of the description from stored ones. Running it twice is
// harmless: lightmap format 3 becomes 4, and 4 stays 4.
void ProceduralTexture::ApplyTextureFormatRule()
{
    m_Output.textureFormat = GetOutputTextureFormat(m_Output.format);
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
    m_Output.normalMapMode = m_LightmapFormat;
}

void ProceduralTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_Output.textureInstanceID = GetInstanceID();
    // Get is called for its effect of resolving the reference; the pointer is not used here.
    if ((mode & 2) == 0)
        m_SubstanceMaterial.Get();
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // Generated pixels are newer than baked ones and must survive another awake, while a
        // placeholder is replaced.
        if (m_Output.uploadState != kProceduralUploadBaked && m_Output.uploadState != kProceduralUploadGenerated)
            UploadBakedData();
    }
    else if (m_Output.uploadState == kProceduralUploadNothing)
        UploadPlaceholder();
    ApplyTextureFormatRule();
}

void ProceduralTexture::SetOwnerIfUnset(ProceduralMaterial* material)
{
    if (m_Owner == nullptr)
        m_Owner = material;
}

// m_Owner is a plain pointer, so it must be cleared before its material is gone. The comparison
// leaves a texture that belongs to another material alone.
void ProceduralTexture::ClearOwnerIf(const ProceduralMaterial* material)
{
    if (m_Owner == material)
        m_Owner = nullptr;
}

void ProceduralTexture::AssignOutputDesc(const ProceduralOutputDesc& description)
{
    const int32_t uploadState = m_Output.uploadState;
    const uint32_t flags = m_Output.flags;
    m_Output = description;
    m_Output.uploadState = uploadState;
    m_Output.flags = flags;
    // Recomputed rather than copied, since it tells whether this texture itself holds generated
    // pixels of a nonzero size.
    m_Output.present = m_HasGeneratedPixels && m_TextureParameters.width != 0;
}

// Copies the bytes and uploads nothing; a width of 0 or an empty buffer makes the next awake pass
// over them.
void ProceduralTexture::SetBakedData(const TextureParameters& parameters, const uint8_t* bytes, size_t size)
{
    m_BakedParameters = parameters;
    m_BakedData.assign(bytes, bytes + size);
}

void ProceduralTexture::ReleaseDeviceTexture(bool)
{
    // Makes a second release a no-op.
    if ((m_Output.flags & kProceduralOutputHasDeviceTexture) == 0)
        return;
    if (GfxDevice* device = CurrentGfxDevice())
        device->DestroyTexture(m_TexID);
    // Cleared even when there is no device any more, so the object never claims a texture it
    // cannot reach.
    m_Output.flags &= ~kProceduralOutputHasDeviceTexture;
    m_Output.uploadState = kProceduralUploadNothing;
}

void ProceduralTexture::CreateDeviceTexture()
{
    if (m_BakedParameters.width == 0)
        return;
    if (m_BakedData.empty())
    {
        // The size is known but the bytes are not in memory: an object with a stored asset is read
        // again, any other is left without an upload.
        if (IsPersistent())
            if (PersistentManager* manager = GetPersistentManagerPtr())
                manager->ReloadFromDisk(*this);
        return;
    }
    UploadBakedData();
}

void ProceduralTexture::InitializeProceduralTextureClass()
{
    RegisterObjectTransferFunctions(kClassID, &proceduraltexture::s_ProceduralTextureTransfer);
}

void ProceduralTexture::CleanupProceduralTextureClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}
