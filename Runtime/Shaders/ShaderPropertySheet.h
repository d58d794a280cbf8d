// The one container of shader property values: floats, vectors, matrices, textures and buffers
// under property ids, grouped by type, all values in one packed block so that a sheet is copied,
// hashed and sent to the render thread as flat memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Shaders/DefaultTextureTables.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

enum ShaderPropertyType : int32_t
{
    kShaderPropFloat = 0,
    kShaderPropVector = 1,
    kShaderPropMatrix = 2,
    kShaderPropTexture = 3,
    kShaderPropBuffer = 4,
    kShaderPropTypeCount = 5,
};

// Descriptor words: value offset, array size, gamma and companion flags.
enum : uint32_t
{
    kShaderPropOffsetMask = 0x000FFFFFu,
    kShaderPropArraySizeShift = 20,
    kShaderPropArraySizeMask = 0x3FFu,
    kShaderPropGammaFlag = 0x40000000u,
    kShaderPropCompanionFlag = 0x80000000u,
    // Offsets are 20 bits: no value may end at or past this.
    kShaderPropMaxValueBytes = 1u << 20,
};

enum : int32_t
{
    kShaderPropMaxArraySize = 1023,
};

// Flags of the setters.
enum : uint32_t
{
    // The value is a colour authored in sRGB.
    kShaderSetSRGB = 1u << 0,
    // The caller knows the property is absent: append without searching.
    kShaderSetAppend = 1u << 1,
};

// What the shader declares for a texture property.
struct TexturePropertyDescription
{
    int32_t dimension = kTexDimAny;
    // The default-texture keyword ("white", "bump"), or null.
    const char* defaultTextureName = nullptr;
};

// A render texture's binding: its id, dimension and the companion values it provides.
struct RenderTextureBinding
{
    TextureID textureID = 0;
    int32_t dimension = 0;
    Vector4f texelSize;
    Vector4f decodeValues;
};

class ShaderPropertySheet : public ThreadSharedObject
{
public:
    explicit ShaderPropertySheet(MemoryLabel label);
    ShaderPropertySheet(MemoryLabel label, const ShaderPropertySheet& source);
    ~ShaderPropertySheet() override = default;

    virtual bool HasPendingProperties() const { return false; }

    // Creates the global pass context (ShaderPassContext.h) at graphics start; later calls keep it.
    static void CreateShared();

    void CopyFrom(const ShaderPropertySheet& source);
    // Without keepMemory the storage is freed (storage not owned is only dropped).
    void Clear(bool keepMemory);
    void Reserve(size_t count);
    // Appends a property at the end of its type's range; -1 (with an error) when its value would
    // end at or past kShaderPropMaxValueBytes. The new value bytes are not initialised.
    int32_t AddProperty(ShaderPropertyType type, int32_t id, uint32_t valueBytes, int32_t arraySize, uint32_t flags,
                        uint32_t* valueOffset);

    void SetFloat(int32_t id, float value, uint32_t flags = 0);
    void SetVector(int32_t id, const Vector4f& value, uint32_t flags = 0);
    void SetMatrix(int32_t id, const Matrix4x4f& value, uint32_t flags = 0);
    void SetBuffer(int32_t id, int32_t handle, uint32_t flags = 0);
    // One component 0-3 of a vector; an absent vector is first added as the default.
    void SetFloatElement(int32_t id, int32_t component, const Vector4f& defaultValue, uint32_t flags, float value);
    // Float, vector or matrix arrays (elements never colour-converted); null data zeroes. The
    // property's index, or -1 for no elements.
    int32_t SetArray(int32_t id, ShaderPropertyType type, const void* data, uint32_t elementBytes, int32_t count);

    // A texture property with its three companions; the value offset, or -1 when refused.
    int32_t AddTexture(int32_t id, const TexturePropertyDescription* description);
    int32_t FindOrAddTexture(int32_t id);
    // No companions are touched.
    void SetTextureId(int32_t id, TextureID texture, int32_t dimension);
    void SetTextureIdWithSize(int32_t id, TextureID texture, int32_t width, int32_t height, float texelWidth,
                              float texelHeight);
    // Null or a zero id: no texture.
    void SetTextureFromRenderTexture(int32_t id, const RenderTextureBinding* binding);
    // Copies a whole record into the property.
    void SetTextureProperty(int32_t id, const TextureProperty& record);
    void SetTextureScaleOffset(int32_t id, float scaleX, float scaleY, float offsetX, float offsetY);
    void SetTextureScaleOffsetComponent(int32_t id, int32_t component, float value);
    // (1, 1, 0, 0) without a texture property or companion.
    Vector4f GetTextureScaleOffset(int32_t id) const;
    // The source must hold the property.
    void CopyTexturePropertyFrom(int32_t id, const ShaderPropertySheet& source);

    // The first property of that type with the id: its index or value offset, or -1. Inline:
    // every draw looks its parameters up here.
    int32_t FindIndex(ShaderPropertyType type, int32_t id) const
    {
        const int32_t* ids = m_Ids.data();
        for (int32_t i = m_RangeStarts[type], end = m_RangeStarts[type + 1]; i < end; ++i)
            if (ids[i] == id)
                return i;
        return -1;
    }
    int32_t FindOffset(ShaderPropertyType type, int32_t id) const;
    int32_t FindFloatOffset(int32_t id) const { return FindOffset(kShaderPropFloat, id); }
    int32_t FindVectorOffset(int32_t id) const { return FindOffset(kShaderPropVector, id); }
    int32_t FindMatrixOffset(int32_t id) const { return FindOffset(kShaderPropMatrix, id); }
    int32_t FindPropertyOffset(int32_t id) const { return FindOffset(kShaderPropTexture, id); }
    int32_t FindBufferOffset(int32_t id) const { return FindOffset(kShaderPropBuffer, id); }
    bool HasProperty(int32_t id) const;

    // Values at a property index, gamma-flagged ones converted back to sRGB in linear space.
    float GetFloat(int32_t index) const;
    Vector4f GetVector(int32_t index) const;
    const TextureProperty* GetTextureAtOffset(int32_t offset) const;

    // Names the sheet's ids, descriptors and ranges as they stand, unique among every sheet's
    // (never 0): a reader may keep what it resolved in the sheet under it. Safe to ask from any
    // thread that may read the sheet; a change to them gives the next request a fresh stamp.
    uint64_t GetLayoutStamp() const
    {
        const uint64_t stamp = GetLayoutStampIfAssigned();
        return stamp != 0 ? stamp : AssignLayoutStamp();
    }
    // The same, or 0 when none was asked for since the last change.
    uint64_t GetLayoutStampIfAssigned() const { return m_LayoutStamp.load(std::memory_order_acquire); }

    uint32_t UpdateHash();
    uint32_t GetHash() const { return m_Hash; }
    uint32_t GetLayoutHash() const { return m_LayoutHash; }

    // The command-stream form: range starts, ids, descriptors, values, content and layout hash.
    size_t GetSerializedSize() const;
    void WriteToCommandStream(uint8_t* destination) const;
    // Points the sheet into the bytes (4-byte aligned; they must outlive it). A malformed form
    // leaves an empty sheet, logs an error and answers false.
    bool ReadFromCommandStream(const uint8_t* source, size_t length);

    int32_t GetRangeStart(int32_t type) const { return m_RangeStarts[type]; }
    int32_t GetPropertyCount() const { return m_RangeStarts[kShaderPropTypeCount]; }
    const dynamic_array<int32_t>& GetIds() const { return m_Ids; }
    const dynamic_array<uint32_t>& GetDescriptors() const { return m_Descriptors; }
    const dynamic_array<uint8_t>& GetValues() const { return m_Values; }
    const uint8_t* GetValueBytes(uint32_t offset) const { return m_Values.data() + offset; }
    MemoryLabel GetMemoryLabel() const { return m_Label; }

protected:
    uint8_t* ValueAt(uint32_t offset) { return m_Values.data() + offset; }
    // Makes the value block `size` bytes long. Values are appended a property at a time, so its
    // storage grows by doubling rather than by each property's bytes.
    void ResizeValues(size_t size);
    // Index of a new or found property of a plain type (-1 when refused).
    int32_t FindOrAddValue(ShaderPropertyType type, int32_t id, uint32_t flags);
    TextureProperty* FindOrAddTextureRecord(int32_t id, bool withCompanions);
    // Writes one companion vector, creating or flagging it first.
    void WriteCompanion(int32_t textureId, int32_t textureOffset, int32_t TextureProperty::*index, const char* suffix,
                        const Vector4f& value);
    // No texture: id 0, dimension 0, neutral texel size and decode values.
    void SetNoTexture(int32_t id, int32_t textureOffset);
    TextureProperty* RecordAt(int32_t offset) { return reinterpret_cast<TextureProperty*>(ValueAt(uint32_t(offset))); }
    // Every change to the ids, descriptor offsets or array sizes, or ranges calls it.
    void ForgetLayoutStamp() { m_LayoutStamp.store(0, std::memory_order_relaxed); }

    int32_t m_RangeStarts[kShaderPropTypeCount + 1] = {};
    dynamic_array<int32_t> m_Ids;
    dynamic_array<uint32_t> m_Descriptors;
    dynamic_array<uint8_t> m_Values;
    uint32_t m_Hash = 0;
    uint32_t m_LayoutHash = 0;
    MemoryLabel m_Label;
    bool m_Flag = true;

private:
    uint64_t AssignLayoutStamp() const;
    // 0 until asked for after a change.
    mutable std::atomic<uint64_t> m_LayoutStamp{0};
};
