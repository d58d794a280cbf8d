// The records a procedural material and its output textures share: the state bits of the
// material and of its inputs, an input with its value and range, the per-image-input record,
// the description of one output and the size record of what a texture holds.
#pragma once

#include <cfloat>
#include <cstdint>
#include <set>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/EngineString.h"

// ProceduralMaterialData::m_Flags.
enum : uint32_t
{
    kProceduralLegacyLoadingBit = 0x1,
    // Generated pixels of level 0 are kept for CPU reads (GetPixels32).
    kProceduralReadable = 0x2,
    kProceduralAnimated = 0x4,
    kProceduralSharesClonedTextures = 0x8,
    kProceduralConstantSpecialInputs = 0x20,
    kProceduralGenerationRequested = 0x40,
    kProceduralStoreLinkedData = 0x80,
    kProceduralFailed = 0x800,
    kProceduralComputeAlways = 0x1000,
    kProceduralLinkedByLastPack = 0x8000,
    kProceduralCacheWritten = 0x10000,
    kProceduralInputsChangedSinceCache = 0x20000,
    kProceduralFrozen = 0x40000,
    kProceduralRegenerateAll = 0x80000,
};

// SubstanceInput::flags.
enum : uint32_t
{
    kSubstanceInputNoHint = 0x1,
    kSubstanceInputChanged = 0x2,
    kSubstanceInputHint = 0x4,
    kSubstanceInputPush = 0x8,
    kSubstanceInputClamp = 0x10,
};

// ProceduralMaterialData::m_LoadingBehavior.
enum ProceduralLoadingBehavior : int32_t
{
    kProceduralLoadingDoNothing = 0,
    kProceduralLoadingGenerate = 1,
    kProceduralLoadingDoNothingAndCache = 2,
    kProceduralLoadingBakeAndDiscard = 3,
    kProceduralLoadingCache = 4,
    kProceduralLoadingDoNothingCached = 5,
};

// SubstanceInput::type values that change how a value is stored.
enum : int32_t
{
    kSubstanceInputTypeEnum = 7,
    kSubstanceInputTypeTexture = 8,
};

// SubstanceInput::internalType: the kit's value types.
enum : int32_t
{
    kSubstanceFloat = 0,
    kSubstanceFloat2 = 1,
    kSubstanceFloat3 = 2,
    kSubstanceFloat4 = 3,
    kSubstanceInteger = 4,
    kSubstanceImage = 5,
    kSubstanceInteger2 = 8,
    kSubstanceInteger3 = 9,
    kSubstanceInteger4 = 10,
};

// The number of value components of a kit type; 0 for images and unknown types.
int32_t GetSubstanceComponentCount(int32_t internalType);
bool IsSubstanceIntegerType(int32_t internalType);

// ProceduralOutputDesc::uploadState.
enum : int32_t
{
    kProceduralUploadNothing = 0,
    kProceduralUploadPlaceholder = 1,
    kProceduralUploadBaked = 3,
    kProceduralUploadGenerated = 4,
};

// ProceduralOutputDesc::flags as the texture uses them.
enum : uint32_t
{
    kProceduralOutputHasDeviceTexture = 0x2,
    kProceduralOutputRepointProperties = 0x4,
    // Cleared on a clone's copy of the description.
    kProceduralOutputClearedOnClone = 0x8,
};

// A value handed to ProceduralMaterial::SetInputValue: four floats and a texture instance ID.
struct SubstanceValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    core::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
    }
};

// One input of a procedural material. A new input (also one a converting read appends) starts
// with type 1, a pending push and the widest finite range.
struct SubstanceInput
{
    core::string name;
    core::string label;
    core::string group;
    core::string visibleIf;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    // The identifier inside the linked assembly (runtime only).
    uint32_t linkedIdentifier = 0;
    std::vector<core::string> componentLabels;
    float minimum = -FLT_MAX;
    float maximum = FLT_MAX;
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kSubstanceInputPush;
    std::set<uint32_t> alteredTexturesUID;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(label, "label");
        transfer.Transfer(group, "group");
        transfer.Transfer(visibleIf, "visibleIf");
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        transfer.Transfer(componentLabels, "componentLabels");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
        transfer.Transfer(enumValues, "enumValues");
    }
};

// One image input of a material. A copy takes the texture and the description; the decoded
// image and the second buffer stay with the record that owns them.
struct SubstanceInputImage
{
    SubstanceInputImage() = default;
    SubstanceInputImage(const SubstanceInputImage& other) : textureID(other.textureID), description(other.description) {}
    SubstanceInputImage& operator=(const SubstanceInputImage& other)
    {
        textureID = other.textureID;
        description = other.description;
        return *this;
    }

    int32_t textureID = 0;
    ProceduralImageInput description;
    Image decoded;
    Image secondBuffer;
};

// The output a procedural texture stands for, as the texture and the material's runtime record
// both keep it.
struct ProceduralOutputDesc
{
    int32_t textureInstanceID = 0;
    int32_t type = 0;
    uint32_t flags = 0;
    int32_t alphaSource = 0;
    uint32_t sourceUID = 0;
    int32_t textureFormat = 0;
    int32_t format = 0;
    bool alphaSourceIsGrayscale = true;
    bool alphaSourceIsInverted = false;
    int32_t mipmaps = 0;
    uint32_t linkedUID = 0;
    uint32_t uid = 0;
    uint32_t linkedAlphaSourceUID = 0;
    uint32_t alphaSourceUID = 0;
    int32_t uploadState = kProceduralUploadNothing;
    bool present = false;
    int32_t normalMapMode = 0;

    // The stored 64-bit identifiers: the package's UID in the upper half.
    uint64_t GetStoredTextureUID() const { return (uint64_t(uid) << 32) | linkedUID; }
    void SetStoredTextureUID(uint64_t stored)
    {
        uid = uint32_t(stored >> 32);
        linkedUID = uint32_t(stored);
    }
    uint64_t GetStoredAlphaSourceUID() const { return (uint64_t(alphaSourceUID) << 32) | linkedAlphaSourceUID; }
    void SetStoredAlphaSourceUID(uint64_t stored)
    {
        alphaSourceUID = uint32_t(stored >> 32);
        linkedAlphaSourceUID = uint32_t(stored);
    }
};

// Width, height, mip count and format of pixels a procedural texture holds or keeps; format
// kTexFormatTableCount stands for none.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = kTexFormatTableCount;

    static const char* GetTypeString() { return "TextureParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
    bool operator==(const TextureParameters&) const = default;
};

// The engine format an output's stored Format is generated in: 0 PVRTC RGBA 4, 2 PVRTC RGB 4,
// any other RGBA32.
TextureFormat GetOutputTextureFormat(int32_t outputFormat);

// The byte count of the mip chain the parameters describe, or 0 when they describe none: sides
// from 1 to the largest texture size, a known format, level 0 of at most 1 GiB (the chain then
// fits 32-bit sizes) and a mip count from 1 to the full chain.
uint32_t GetProceduralChainSize(const TextureParameters& parameters);
// The engine format of a kit pixel-format code (0 RGBA32, 1 DXT1, 7 PVRTC RGBA 4, 11 ETC RGB 4,
// 17 DXT5); false for other codes.
bool GetTextureFormatOfKitCode(int32_t code, TextureFormat& format);
