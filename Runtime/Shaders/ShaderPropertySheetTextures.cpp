// Texture properties of a sheet and their three companion vectors ("_ST" scale and offset,
// "_TexelSize", "_HDR" decode values), which the sheet creates and resolves by name itself.
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/TextureDecodeValues.h"
#include "Runtime/Utilities/EngineString.h"

namespace shaderpropertysheettextures
{
// Identity as (scale x, scale y, offset x, offset y).
const Vector4f kNoScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kNoTexelSize(1.0f, 1.0f, 1.0f, 1.0f);
// The tolerance is inclusive and absolute: a scale of 1.0000005 counts as 1, while 1.00001 does
// not.
constexpr float kScaleOffsetSnap = 1e-6f;
}

// Returns a pointer into the sheet's value bytes, or null when the property can't be added. With
// companions, a new texture goes through AddTexture and gets its three vectors; without them only
// the bare record is made. Callers finish with the pointer before they add another property.
TextureProperty* ShaderPropertySheet::FindOrAddTextureRecord(int32_t id, bool withCompanions)
{
    int32_t offset = FindOffset(kShaderPropTexture, id);
    if (offset < 0 && withCompanions)
        offset = AddTexture(id, nullptr);
    else if (offset < 0)
    {
        uint32_t added;
        if (AddProperty(kShaderPropTexture, id, sizeof(TextureProperty), 0, 0, &added) < 0)
            return nullptr;
        // The record is constructed in place in the value bytes, so its fields hold their defaults
        // before anything reads them.
        new (ValueAt(added)) TextureProperty();
        offset = int32_t(added);
    }
    return offset < 0 ? nullptr : RecordAt(offset);
}

// Returns the new record's byte offset in the value block, or -1 when the texture itself can't be
// added. It does not look for an existing property, so its callers check FindOffset first. A
// companion that can't be added is not reported: the texture stays and its offset is still
// returned.
int32_t ShaderPropertySheet::AddTexture(int32_t id, const TexturePropertyDescription* description)
{
    using namespace shaderpropertysheettextures;
    uint32_t offset;
    if (AddProperty(kShaderPropTexture, id, sizeof(TextureProperty), 0, 0, &offset) < 0)
        return -1;
    TextureProperty* record = new (ValueAt(offset)) TextureProperty();
    if (description != nullptr)
    {
        record->requiredDimension = description->dimension;
        if (description->defaultTextureName != nullptr)
            ShaderPropertyName::Init(&record->defaultTextureName, description->defaultTextureName);
    }
    // The record is filled in before this point because WriteCompanion may add vectors and finds
    // the record again by its offset; the pointer is not used past here.
    WriteCompanion(id, int32_t(offset), &TextureProperty::scaleOffsetIndex, "_ST", kNoScaleOffset);
    WriteCompanion(id, int32_t(offset), &TextureProperty::texelSizeIndex, "_TexelSize", kNoTexelSize);
    WriteCompanion(id, int32_t(offset), &TextureProperty::decodeIndex, "_HDR", GetTextureDecodeValues(0, false));
    return int32_t(offset);
}

int32_t ShaderPropertySheet::FindOrAddTexture(int32_t id)
{
    const int32_t offset = FindOffset(kShaderPropTexture, id);
    return offset >= 0 ? offset : AddTexture(id, nullptr);
}

// Stores the value in a companion vector whose position within the vector range is cached in the
// record field that "index" selects. A cached position inside the range is used without comparing
// ids, so code that reorders vectors must reset the field to a negative value. The texture's
// offset has to stay valid while a vector is added.
void ShaderPropertySheet::WriteCompanion(int32_t textureId, int32_t textureOffset, int32_t TextureProperty::*index,
                                         const char* suffix, const Vector4f& value)
{
    const int32_t vectorStart = m_RangeStarts[kShaderPropVector];
    const int32_t vectorCount = m_RangeStarts[kShaderPropVector + 1] - vectorStart;
    int32_t relative = RecordAt(textureOffset)->*index;
    if (relative < 0 || relative >= vectorCount)
    {
        // Without a usable position the vector is resolved by name: "_MainTex" with "_ST" gives
        // "_MainTex_ST". A vector the sheet already holds under that name is reused and flagged as
        // a companion.
        core::string name(ShaderPropertyName::GetName(textureId));
        name += suffix;
        const int32_t companionId = ShaderPropertyName::Find(name.c_str());
        int32_t found = FindIndex(kShaderPropVector, companionId);
        if (found >= 0)
            m_Descriptors[size_t(found)] |= kShaderPropCompanionFlag;
        else
            found = AddProperty(kShaderPropVector, companionId, sizeof(Vector4f), 0, kShaderPropCompanionFlag, nullptr);
        // On failure the value is dropped and the field keeps its old content, so a later write
        // can try again.
        if (found < 0)
            return;
        // A relative position survives a move of the whole range: start 5 and index 7 store 2, and
        // if a property of an earlier type pushes the start to 6, 6 + 2 still finds the vector.
        relative = found - m_RangeStarts[kShaderPropVector];
        RecordAt(textureOffset)->*index = relative;
    }
    const uint32_t descriptor = m_Descriptors[size_t(m_RangeStarts[kShaderPropVector] + relative)];
    std::memcpy(ValueAt(descriptor & kShaderPropOffsetMask), &value, sizeof(value));
}

// Assigns id 0 and dimension 0 and resets the texel size and decode values. "_ST" is left alone,
// so the scale and offset outlive the texture.
void ShaderPropertySheet::SetNoTexture(int32_t id, int32_t textureOffset)
{
    using namespace shaderpropertysheettextures;
    RecordAt(textureOffset)->AssignChecked(0, 0, id);
    WriteCompanion(id, textureOffset, &TextureProperty::texelSizeIndex, "_TexelSize", kNoTexelSize);
    WriteCompanion(id, textureOffset, &TextureProperty::decodeIndex, "_HDR", GetTextureDecodeValues(0, false));
}

// Touches the record alone: a new property gets no companions, and existing ones keep the values
// of the previous texture.
void ShaderPropertySheet::SetTextureId(int32_t id, TextureID texture, int32_t dimension)
{
    if (TextureProperty* record = FindOrAddTextureRecord(id, false))
        record->AssignChecked(texture, dimension, id);
}

void ShaderPropertySheet::SetTextureIdWithSize(int32_t id, TextureID texture, int32_t width, int32_t height,
                                               float texelWidth, float texelHeight)
{
    // This comes before the test for id 0, so clearing a texture the sheet lacks still creates the
    // property and its companions.
    const int32_t offset = FindOrAddTexture(id);
    if (offset < 0)
        return;
    if (texture == 0)
    {
        SetNoTexture(id, offset);
        return;
    }
    RecordAt(offset)->AssignChecked(texture, kTexDim2D, id);
    // Texel size goes in x and y, pixel size in z and w: 256 by 128 with matching texel sizes
    // gives (0.00390625, 0.0078125, 256, 128).
    WriteCompanion(id, offset, &TextureProperty::texelSizeIndex, "_TexelSize",
                   Vector4f(texelWidth, texelHeight, float(width), float(height)));
    WriteCompanion(id, offset, &TextureProperty::decodeIndex, "_HDR", GetTextureDecodeValues(0, false));
}

void ShaderPropertySheet::SetTextureFromRenderTexture(int32_t id, const RenderTextureBinding* binding)
{
    const int32_t offset = FindOrAddTexture(id);
    if (offset < 0)
        return;
    // A null binding and one with id 0 are treated alike, so callers can pass either to clear the
    // texture.
    if (binding == nullptr || binding->textureID == 0)
    {
        SetNoTexture(id, offset);
        return;
    }
    RecordAt(offset)->AssignChecked(binding->textureID, binding->dimension, id);
    WriteCompanion(id, offset, &TextureProperty::texelSizeIndex, "_TexelSize", binding->texelSize);
    WriteCompanion(id, offset, &TextureProperty::decodeIndex, "_HDR", binding->decodeValues);
}

void ShaderPropertySheet::SetTextureProperty(int32_t id, const TextureProperty& record)
{
    if (TextureProperty* target = FindOrAddTextureRecord(id, true))
        *target = record;
}

void ShaderPropertySheet::SetTextureScaleOffset(int32_t id, float scaleX, float scaleY, float offsetX, float offsetY)
{
    using namespace shaderpropertysheettextures;
    const int32_t offset = FindOrAddTexture(id);
    if (offset < 0)
        return;
    // Values within a rounding error of identity become identity, so sheets compare and hash alike.
    if (std::fabs(scaleX - 1.0f) <= kScaleOffsetSnap && std::fabs(scaleY - 1.0f) <= kScaleOffsetSnap)
        scaleX = scaleY = 1.0f;
    // Both offsets must be near zero to snap: (0.0000005, 0) becomes (0, 0), while (0.0000005,
    // 0.5) is stored unchanged.
    if (std::fabs(offsetX) <= kScaleOffsetSnap && std::fabs(offsetY) <= kScaleOffsetSnap)
        offsetX = offsetY = 0.0f;
    WriteCompanion(id, offset, &TextureProperty::scaleOffsetIndex, "_ST", Vector4f(scaleX, scaleY, offsetX, offsetY));
}

// Components 0 and 1 are the scale, 2 and 3 the offset; others are ignored. The full vector is
// read, changed and written back, so snapping applies here too. Setting component 2 to 0.5 on a
// texture the sheet lacks creates it with (1, 1, 0.5, 0).
void ShaderPropertySheet::SetTextureScaleOffsetComponent(int32_t id, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    Vector4f scaleOffset = GetTextureScaleOffset(id);
    scaleOffset[component] = value;
    SetTextureScaleOffset(id, scaleOffset.x, scaleOffset.y, scaleOffset.z, scaleOffset.w);
}

// Reads through the cached position only and adds nothing: a missing texture or a position outside
// the vector range yields identity.
Vector4f ShaderPropertySheet::GetTextureScaleOffset(int32_t id) const
{
    const TextureProperty* record = GetTextureAtOffset(FindOffset(kShaderPropTexture, id));
    const int32_t vectorCount = m_RangeStarts[kShaderPropVector + 1] - m_RangeStarts[kShaderPropVector];
    if (record == nullptr || record->scaleOffsetIndex < 0 || record->scaleOffsetIndex >= vectorCount)
        return shaderpropertysheettextures::kNoScaleOffset;
    Vector4f value;
    const uint32_t descriptor = m_Descriptors[size_t(m_RangeStarts[kShaderPropVector] + record->scaleOffsetIndex)];
    std::memcpy(&value, GetValueBytes(descriptor & kShaderPropOffsetMask), sizeof(value));
    return value;
}

// Copies the record and the companion vectors it refers to. When the source lacks the texture,
// this sheet is left as it was.
void ShaderPropertySheet::CopyTexturePropertyFrom(int32_t id, const ShaderPropertySheet& source)
{
    const TextureProperty* from = source.GetTextureAtOffset(source.FindOffset(kShaderPropTexture, id));
    if (from == nullptr)
        return;
    // Taken by value because the positions are reset below before the loop reads them; with this
    // sheet as its own source, a reference would see only -1.
    const TextureProperty copied = *from;
    TextureProperty* record = FindOrAddTextureRecord(id, false);
    if (record == nullptr)
        return;
    record->textureID = copied.textureID;
    record->dimension = copied.dimension;
    record->requiredDimension = copied.requiredDimension;
    record->defaultTextureName = copied.defaultTextureName;
    // The source's positions count within its own vector range and mean nothing here; -1 sends the
    // next WriteCompanion to the lookup by name.
    record->scaleOffsetIndex = record->texelSizeIndex = record->decodeIndex = -1;
    const int32_t sourceStart = source.m_RangeStarts[kShaderPropVector];
    const int32_t sourceCount = source.m_RangeStarts[kShaderPropVector + 1] - sourceStart;
    for (const int32_t companion : {copied.scaleOffsetIndex, copied.texelSizeIndex, copied.decodeIndex})
    {
        if (companion < 0 || companion >= sourceCount)
            continue;
        // For example, a source range starting at 4 and a stored position of 2 give index 6, whose
        // id names the vector in both sheets.
        const int32_t sourceIndex = sourceStart + companion;
        const int32_t companionId = source.m_Ids[size_t(sourceIndex)];
        const uint32_t sourceDescriptor = source.m_Descriptors[size_t(sourceIndex)];
        Vector4f value;
        std::memcpy(&value, source.GetValueBytes(sourceDescriptor & kShaderPropOffsetMask), sizeof(value));
        SetVector(companionId, value, 0);
        const int32_t here = FindIndex(kShaderPropVector, companionId);
        // The flags are added after the value is stored, and only the gamma and companion bits are
        // taken: the source's offset bits would point into the wrong value block.
        if (here >= 0)
            m_Descriptors[size_t(here)] |= sourceDescriptor & (kShaderPropGammaFlag | kShaderPropCompanionFlag);
    }
}
