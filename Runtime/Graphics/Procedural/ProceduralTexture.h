// One output of a procedural material: a 2D texture that shows a 1x1 placeholder until pixels
// exist, then the pixels baked into its asset or those the procedural kit generated. It keeps
// the description of the output it stands for and, for readable materials, level 0 of the
// generated pixels for CPU reads.
#pragma once

#include <cstdint>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Graphics/Procedural/ProceduralTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/dynamic_array.h"

class ProceduralMaterial;
struct ColorRGBA32;

// One rendered output as the kit delivers it: pixels of every level, level 0 first.
using SubstanceGeneratedOutput = ProceduralTextureOutput;

class ProceduralTexture : public Texture
{
    DECLARE_OBJECT_CLASS(ProceduralTexture, Texture, 186)
public:
    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeProceduralTextureClass();
    static void CleanupProceduralTextureClass();

    // A runtime texture: instance ID, reset, awake with the mode.
    static ProceduralTexture* Create(AwakeFromLoadMode mode, MemoryLabel label);
    // A copy of the source for the material (or none): its description with this texture's ID,
    // re-pointing the material's properties at its first generated upload.
    static ProceduralTexture* CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial* material);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadOnLoadingThread() override;

    bool HasMipChain() const override { return m_TextureParameters.mipLevels != 1; }
    int32_t GetMipCount() const override { return m_TextureParameters.mipLevels; }
    int32_t GetDataWidth() const override { return m_TextureParameters.width; }
    int32_t GetDataHeight() const override { return m_TextureParameters.height; }
    int32_t GetDimension() const override { return kTexDim2D; }
    void ReleaseDeviceTexture(bool force) override;
    void CreateDeviceTexture() override;
    bool CopyToImage(ImageView& image, int32_t blitMode, bool pickLevel, int32_t imageIndex) const override;

    // Called by the material.
    void SetOwnerIfUnset(ProceduralMaterial* material);
    // A material going away leaves the textures it owned without owner.
    void ClearOwnerIf(const ProceduralMaterial* material);
    ProceduralMaterial* GetOwner() const { return m_Owner; }
    void ClearGeneratedFlag() { m_HasGeneratedPixels = false; }
    // Takes the description but keeps this texture's upload state and flag word.
    void AssignOutputDesc(const ProceduralOutputDesc& description);
    const ProceduralOutputDesc& GetOutputDesc() const { return m_Output; }
    ProceduralOutputDesc& GetOutputDesc() { return m_Output; }
    bool HasGeneratedPixels() const { return m_HasGeneratedPixels; }
    int32_t GetSubstanceMaterialID() const { return m_SubstanceMaterial.GetInstanceID(); }
    void SetSubstanceMaterialID(int32_t materialID) { m_SubstanceMaterial.SetInstanceID(materialID); }
    TextureID GetPreviousTextureID() const { return m_PreviousTextureID; }

    // The substance system's upload of one rendered output (main thread). A mip count of 0 is
    // written back as the full chain.
    void UploadGeneratedOutput(SubstanceGeneratedOutput& output);
    // Level 0 of the kept pixels as RGBA32, baked width x baked height.
    bool GetPixels32(ColorRGBA32* destination) const;

    const TextureParameters& GetTextureParameters() const { return m_TextureParameters; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    const dynamic_array<uint8_t>& GetBakedData() const { return m_BakedData; }
    // Baked pixels to upload when the texture awakes (content builds and tests).
    void SetBakedData(const TextureParameters& parameters, const uint8_t* bytes, size_t size);

private:
    void UploadBakedData();
    void UploadPlaceholder();
    void ApplyTextureFormatRule();
    void RepointOwnerProperties();
    void ApplySamplerSettings(bool hasMips, int32_t sRGB);
    // Uploads the mip chain of the parameters to the device texture (creating its storage when
    // asked) and records it; the sRGB flag it uploaded with.
    int32_t UploadChain(const uint8_t* pixels, int64_t byteSize, const TextureParameters& parameters, bool createStorage);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Owner = nullptr;
    TextureParameters m_TextureParameters;
    dynamic_array<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_PreviousTextureID = 0;
    ProceduralOutputDesc m_Output;
    bool m_HasGeneratedPixels = false;
};
