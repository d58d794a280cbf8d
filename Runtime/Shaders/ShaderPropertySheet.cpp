/*
 * Keeps property values as bytes in one block, described by parallel id and descriptor arrays that
 * are grouped by type. Setters find a property or add it, then write at the offset in its
 * descriptor; floats and vectors flagged as gamma are converted to linear on the way in and back
 * on the way out when the colour space is linear. Adding a property shifts the indices behind it
 * but leaves value offsets alone. The hashes change only in UpdateHash, CopyFrom, Clear and a
 * stream read, so call UpdateHash after the setters and before WriteToCommandStream if the stream
 * is to carry current ones.
 */
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/TextureDecodeValues.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/MurmurHash.h"

namespace shaderpropertysheet
{
// Indexed by ShaderPropertyType, so the order must match that enum.
constexpr uint32_t kValueBytes[kShaderPropTypeCount] = {4, 16, 64, sizeof(TextureProperty), 4};
constexpr uint32_t kHashSeed = 0x9747B28Cu;
// Six range starts (24 bytes) in front and two hashes (8 bytes) at the end.
constexpr size_t kStreamFixedBytes = 32;

// 0 marks a plain value. Descriptor 0x00A00010 gives 10 elements, with the value at offset 16.
uint32_t DescriptorArraySize(uint32_t descriptor)
{
    return (descriptor >> kShaderPropArraySizeShift) & kShaderPropArraySizeMask;
}

void ConvertToLinear(float* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        values[i] = ShaderGammaToLinear(values[i]);
}

// The format must take a string and then two ints, in that order; text beyond the buffer is cut
// off.
void FormatPropertyWarning(const char* format, int32_t id, int32_t a, int32_t b)
{
    char text[512];
    std::snprintf(text, sizeof(text), format, ShaderPropertyName::GetName(id), a, b);
    WarningString(text);
}
} // namespace shaderpropertysheet

ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label)
    : m_Ids(label), m_Descriptors(label), m_Values(label), m_Label(label)
{
}

// The new sheet allocates under its own label; the source's label is not taken over.
ShaderPropertySheet::ShaderPropertySheet(MemoryLabel label, const ShaderPropertySheet& source)
    : ShaderPropertySheet(label)
{
    CopyFrom(source);
}

// Stamps start at 1 because 0 means none. If two threads draw 7 and 8 and 7 is stored first, the
// other exchange fails, loads 7 into expected and returns that; 8 is never used.
uint64_t ShaderPropertySheet::AssignLayoutStamp() const
{
    static std::atomic<uint64_t> s_NextStamp{1};
    const uint64_t fresh = s_NextStamp.fetch_add(1, std::memory_order_relaxed);
    // Readers on several threads may ask at once: the first stamp stored is everyone's.
    uint64_t expected = 0;
    return m_LayoutStamp.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel) ? fresh : expected;
}

void ShaderPropertySheet::CopyFrom(const ShaderPropertySheet& source)
{
    if (this == &source)
        return;
    // The copy does not inherit the source's stamp; it draws its own when next asked.
    ForgetLayoutStamp();
    std::memcpy(m_RangeStarts, source.m_RangeStarts, sizeof(m_RangeStarts));
    m_Ids.assign(source.m_Ids.begin(), source.m_Ids.end());
    m_Descriptors.assign(source.m_Descriptors.begin(), source.m_Descriptors.end());
    m_Values.assign(source.m_Values.begin(), source.m_Values.end());
    m_Hash = source.m_Hash;
    m_LayoutHash = source.m_LayoutHash;
    m_Flag = source.m_Flag;
}

void ShaderPropertySheet::Clear(bool keepMemory)
{
    ForgetLayoutStamp();
    std::memset(m_RangeStarts, 0, sizeof(m_RangeStarts));
    m_Hash = 0;
    m_LayoutHash = 0;
    // Arrays that point into a command stream do not own their bytes. Keeping them would let later
    // additions land in the stream's memory, so they are replaced by empty arrays.
    if (keepMemory && m_Ids.owns_data() && m_Descriptors.owns_data() && m_Values.owns_data())
    {
        m_Ids.clear();
        m_Descriptors.clear();
        m_Values.clear();
        return;
    }
    m_Ids = dynamic_array<int32_t>(m_Label);
    m_Descriptors = dynamic_array<uint32_t>(m_Label);
    m_Values = dynamic_array<uint8_t>(m_Label);
}

// Value bytes are not reserved, since their number depends on the types to come.
void ShaderPropertySheet::Reserve(size_t count)
{
    m_Ids.reserve(count);
    m_Descriptors.reserve(count);
}

void ShaderPropertySheet::ResizeValues(size_t size)
{
    constexpr size_t kFirstValueBytes = 64;
    // Starting from a capacity of 64, a request for 65 bytes reserves 128, while one for 200
    // reserves exactly 200.
    if (size > m_Values.capacity())
        m_Values.reserve(std::max(size, std::max(m_Values.capacity() * 2, kFirstValueBytes)));
    m_Values.resize_uninitialized(size);
}

// Does not look for an existing property with this id. With two floats and one vector the range
// starts are 0, 2, 3, 3, 3, 3; another float goes in at index 2 and they become 0, 3, 4, 4, 4, 4.
// The vector moves from index 2 to 3, so an index held across a call may go stale, while its value
// offset stays good.
int32_t ShaderPropertySheet::AddProperty(ShaderPropertyType type, int32_t id, uint32_t valueBytes, int32_t arraySize,
                                         uint32_t flags, uint32_t* valueOffset)
{
    const size_t offset = m_Values.size();
    // Refusing comes before any change, so a failed call leaves the sheet as it was.
    if (offset + valueBytes >= kShaderPropMaxValueBytes)
    {
        char text[512];
        std::snprintf(text, sizeof(text),
                      "Shader property '%s' is not added: its value would end at byte %zu, and a property sheet holds "
                      "less than %u bytes of values",
                      ShaderPropertyName::GetName(id), offset + valueBytes, kShaderPropMaxValueBytes);
        ErrorString(text);
        return -1;
    }
    ForgetLayoutStamp();
    const int32_t index = m_RangeStarts[type + 1];
    for (int32_t t = type + 1; t <= kShaderPropTypeCount; ++t)
        ++m_RangeStarts[t];
    m_Ids.insert(m_Ids.begin() + index, id);
    // Offset 80 with 4 elements packs to 0x00400050. An array size above 1023 would spill into the
    // flag bits, which is why SetArray caps it first.
    m_Descriptors.insert(m_Descriptors.begin() + index,
                         uint32_t(offset) | (uint32_t(arraySize) << kShaderPropArraySizeShift) | flags);
    ResizeValues(offset + valueBytes);
    if (valueOffset != nullptr)
        *valueOffset = uint32_t(offset);
    return index;
}

// Offsets fit in 20 bits, so the signed result leaves -1 free for "not found".
int32_t ShaderPropertySheet::FindOffset(ShaderPropertyType type, int32_t id) const
{
    const int32_t index = FindIndex(type, id);
    return index < 0 ? -1 : int32_t(m_Descriptors[size_t(index)] & kShaderPropOffsetMask);
}

// Searches the ranges of all types, unlike FindIndex.
bool ShaderPropertySheet::HasProperty(int32_t id) const
{
    for (int32_t i = 0; i < GetPropertyCount(); ++i)
    {
        if (m_Ids[size_t(i)] == id)
            return true;
    }
    return false;
}

// A newly added value has undefined bytes, so the caller must write it at once. Appending an id
// that is already present would leave the new entry hidden, as FindIndex returns the first match.
int32_t ShaderPropertySheet::FindOrAddValue(ShaderPropertyType type, int32_t id, uint32_t flags)
{
    const bool srgb = (flags & kShaderSetSRGB) != 0 && type <= kShaderPropVector;
    int32_t index = (flags & kShaderSetAppend) != 0 ? -1 : FindIndex(type, id);
    if (index >= 0)
    {
        // The gamma flag is only ever added here: once set, later calls without kShaderSetSRGB
        // still convert.
        if (srgb)
            m_Descriptors[size_t(index)] |= kShaderPropGammaFlag;
        return index;
    }
    return AddProperty(type, id, shaderpropertysheet::kValueBytes[type], 0, srgb ? kShaderPropGammaFlag : 0u, nullptr);
}

void ShaderPropertySheet::SetFloat(int32_t id, float value, uint32_t flags)
{
    const int32_t index = FindOrAddValue(kShaderPropFloat, id, flags);
    if (index < 0)
        return;
    const uint32_t descriptor = m_Descriptors[size_t(index)];
    // Decided by the stored flag rather than the argument, so that GetFloat undoes exactly what
    // was done here.
    if ((descriptor & kShaderPropGammaFlag) != 0 && IsShaderColorSpaceLinear())
        value = ShaderGammaToLinear(value);
    std::memcpy(ValueAt(descriptor & kShaderPropOffsetMask), &value, sizeof(value));
}

void ShaderPropertySheet::SetVector(int32_t id, const Vector4f& value, uint32_t flags)
{
    const int32_t index = FindOrAddValue(kShaderPropVector, id, flags);
    if (index < 0)
        return;
    const uint32_t descriptor = m_Descriptors[size_t(index)];
    Vector4f stored = value;
    // Only x, y and z are converted; w is stored as given.
    if ((descriptor & kShaderPropGammaFlag) != 0 && IsShaderColorSpaceLinear())
        shaderpropertysheet::ConvertToLinear(&stored.x, 3);
    std::memcpy(ValueAt(descriptor & kShaderPropOffsetMask), &stored, sizeof(stored));
}

void ShaderPropertySheet::SetMatrix(int32_t id, const Matrix4x4f& value, uint32_t flags)
{
    const int32_t index = FindOrAddValue(kShaderPropMatrix, id, flags & ~kShaderSetSRGB);
    if (index >= 0)
        std::memcpy(ValueAt(m_Descriptors[size_t(index)] & kShaderPropOffsetMask), value.m_Data, 64);
}

// A zero handle is stored like any other, and the property stays in the sheet.
void ShaderPropertySheet::SetBuffer(int32_t id, int32_t handle, uint32_t flags)
{
    const int32_t index = FindOrAddValue(kShaderPropBuffer, id, flags & ~kShaderSetSRGB);
    if (index >= 0)
        std::memcpy(ValueAt(m_Descriptors[size_t(index)] & kShaderPropOffsetMask), &handle, sizeof(handle));
}

void ShaderPropertySheet::SetFloatElement(int32_t id, int32_t component, const Vector4f& defaultValue, uint32_t flags,
                                          float value)
{
    if (component < 0 || component > 3)
        return;
    const bool linear = IsShaderColorSpaceLinear();
    int32_t index = (flags & kShaderSetAppend) != 0 ? -1 : FindIndex(kShaderPropVector, id);
    if (index < 0)
    {
        // The search has already failed or was waived, so append without repeating it.
        index = FindOrAddValue(kShaderPropVector, id, flags | kShaderSetAppend);
        if (index < 0)
            return;
        // The new slot is uninitialised; writing the whole default first gives the other three
        // components defined values.
        Vector4f initial = defaultValue;
        if ((flags & kShaderSetSRGB) != 0 && linear)
            shaderpropertysheet::ConvertToLinear(&initial.x, 3);
        std::memcpy(ValueAt(m_Descriptors[size_t(index)] & kShaderPropOffsetMask), &initial, sizeof(initial));
    }
    else if ((flags & kShaderSetSRGB) != 0)
        m_Descriptors[size_t(index)] |= kShaderPropGammaFlag;
    const uint32_t descriptor = m_Descriptors[size_t(index)];
    if ((descriptor & kShaderPropGammaFlag) != 0 && linear)
        value = ShaderGammaToLinear(value);
    // With the vector at offset 32, component 2 is written at byte 40.
    std::memcpy(ValueAt((descriptor & kShaderPropOffsetMask) + 4 * uint32_t(component)), &value, sizeof(value));
}

int32_t ShaderPropertySheet::SetArray(int32_t id, ShaderPropertyType type, const void* data, uint32_t elementBytes,
                                      int32_t count)
{
    if (count <= 0)
        return -1;
    if (type > kShaderPropMatrix || elementBytes != shaderpropertysheet::kValueBytes[type])
    {
        ErrorString("Property arrays hold floats, vectors or matrices, with elements of their type's size");
        return -1;
    }
    // An array's size is fixed when it is added, because other values may be packed right behind
    // it. Writing 5 elements to an array of 8 leaves elements 5 to 7 and the stored size
    // unchanged.
    int32_t index = FindIndex(type, id);
    if (index < 0)
    {
        // The descriptor has ten bits for the size, so 1500 elements are cut to 1023 and the rest
        // of the data is ignored.
        if (count > kShaderPropMaxArraySize)
        {
            shaderpropertysheet::FormatPropertyWarning("Property (%s) exceeds maximum allowed array size (%d). Cap to (%d).",
                                                       id, count, kShaderPropMaxArraySize);
            count = kShaderPropMaxArraySize;
        }
        index = AddProperty(type, id, uint32_t(count) * elementBytes, count, 0, nullptr);
        if (index < 0)
            return -1;
    }
    else
    {
        const int32_t previous = int32_t(shaderpropertysheet::DescriptorArraySize(m_Descriptors[size_t(index)]));
        if (previous < count)
        {
            shaderpropertysheet::FormatPropertyWarning(
                "Property (%s) exceeds previous array size (%d vs %d). Cap to previous size.", id, count, previous);
            count = previous;
        }
    }
    uint8_t* destination = ValueAt(m_Descriptors[size_t(index)] & kShaderPropOffsetMask);
    const size_t bytes = size_t(count) * elementBytes;
    if (data != nullptr)
        std::memcpy(destination, data, bytes);
    else
        std::memset(destination, 0, bytes);
    return index;
}

// The index must come from a float lookup on this sheet; neither its range nor its type is
// checked.
float ShaderPropertySheet::GetFloat(int32_t index) const
{
    const uint32_t descriptor = m_Descriptors[size_t(index)];
    float value;
    std::memcpy(&value, GetValueBytes(descriptor & kShaderPropOffsetMask), sizeof(value));
    if ((descriptor & kShaderPropGammaFlag) != 0 && IsShaderColorSpaceLinear())
        value = ShaderLinearToGamma(value);
    return value;
}

Vector4f ShaderPropertySheet::GetVector(int32_t index) const
{
    const uint32_t descriptor = m_Descriptors[size_t(index)];
    Vector4f value;
    std::memcpy(&value, GetValueBytes(descriptor & kShaderPropOffsetMask), sizeof(value));
    if ((descriptor & kShaderPropGammaFlag) != 0 && IsShaderColorSpaceLinear())
    {
        for (int32_t i = 0; i < 3; ++i)
            value[i] = ShaderLinearToGamma(value[i]);
    }
    return value;
}

// Accepts the -1 of a failed FindPropertyOffset. The pointer leads into the value block, so adding
// a property may invalidate it.
const TextureProperty* ShaderPropertySheet::GetTextureAtOffset(int32_t offset) const
{
    return offset < 0 ? nullptr : reinterpret_cast<const TextureProperty*>(GetValueBytes(uint32_t(offset)));
}

// The layout hash covers ids and descriptors and seeds the hash over the values, so the content
// hash depends on both. Order counts: the same properties added in another order are hashed as a
// different sequence.
uint32_t ShaderPropertySheet::UpdateHash()
{
    const int32_t count = GetPropertyCount();
    if (count == 0)
    {
        m_Hash = 0;
        m_LayoutHash = 0;
        return 0;
    }
    uint32_t layout = MurmurHash2A(m_Ids.data(), count * 4, shaderpropertysheet::kHashSeed);
    layout = MurmurHash2A(m_Descriptors.data(), count * 4, layout);
    m_LayoutHash = layout;
    m_Hash = MurmurHash2A(m_Values.data(), int32_t(m_Values.size()), layout);
    return m_Hash;
}

// One plain float and one plain vector take 32 + 16 + 20 = 68 bytes.
size_t ShaderPropertySheet::GetSerializedSize() const
{
    return shaderpropertysheet::kStreamFixedBytes + 8 * size_t(GetPropertyCount()) + m_Values.size();
}

// The destination must have room for GetSerializedSize bytes. The length of the value block is not
// written; the reader works it out from the total length.
void ShaderPropertySheet::WriteToCommandStream(uint8_t* destination) const
{
    const size_t n = size_t(GetPropertyCount());
    std::memcpy(destination, m_RangeStarts, sizeof(m_RangeStarts));
    destination += sizeof(m_RangeStarts);
    std::memcpy(destination, m_Ids.data(), 4 * n);
    destination += 4 * n;
    std::memcpy(destination, m_Descriptors.data(), 4 * n);
    destination += 4 * n;
    std::memcpy(destination, m_Values.data(), m_Values.size());
    destination += m_Values.size();
    std::memcpy(destination, &m_Hash, 4);
    std::memcpy(destination + 4, &m_LayoutHash, 4);
}

bool ShaderPropertySheet::ReadFromCommandStream(const uint8_t* source, size_t length)
{
    using namespace shaderpropertysheet;
    // Comes first, so that a refused form leaves the sheet empty; it also drops the old layout
    // stamp.
    Clear(false);
    int32_t starts[kShaderPropTypeCount + 1];
    const char* fault = nullptr;
    if (source == nullptr || length < kStreamFixedBytes)
        fault = "it is shorter than its fixed part";
    else if ((reinterpret_cast<uintptr_t>(source) & 3u) != 0)
        fault = "its bytes are not 4-byte aligned";
    if (fault == nullptr)
    {
        std::memcpy(starts, source, sizeof(starts));
        if (starts[0] != 0)
            fault = "its range starts do not begin at 0";
        for (int32_t t = 0; fault == nullptr && t < kShaderPropTypeCount; ++t)
        {
            if (starts[t + 1] < starts[t])
                fault = "its range starts do not ascend";
        }
        // The starts begin at 0 and ascend, so the count is not negative; the 64-bit sum keeps a
        // huge count from wrapping past the test.
        if (fault == nullptr && kStreamFixedBytes + 8 * uint64_t(uint32_t(starts[kShaderPropTypeCount])) > length)
            fault = "it is shorter than its property count needs";
    }
    const size_t n = fault == nullptr ? size_t(starts[kShaderPropTypeCount]) : 0;
    // What remains after the fixed part and 8 bytes per property: 68 bytes with two properties
    // leave 20.
    const size_t valueBytes = fault == nullptr ? length - kStreamFixedBytes - 8 * n : 0;
    const uint8_t* ids = source + sizeof(starts);
    const uint8_t* descriptors = ids + 4 * n;
    // Every value must lie inside the block, so later reads stay inside the bytes.
    for (int32_t t = 0; fault == nullptr && t < kShaderPropTypeCount; ++t)
    {
        for (int32_t i = starts[t]; fault == nullptr && i < starts[t + 1]; ++i)
        {
            uint32_t descriptor;
            std::memcpy(&descriptor, descriptors + 4 * size_t(i), 4);
            const uint32_t arraySize = DescriptorArraySize(descriptor);
            // An array size of 0 still occupies one element. A vector at offset 4 ends at 20 and
            // just fits a block of 20 bytes.
            const uint64_t end = uint64_t(descriptor & kShaderPropOffsetMask) +
                                 uint64_t(kValueBytes[t]) * (arraySize == 0 ? 1u : arraySize);
            if (end > valueBytes)
                fault = "a value lies outside its value block";
        }
    }
    if (fault != nullptr)
    {
        char text[256];
        std::snprintf(text, sizeof(text), "A property sheet in the command stream is refused: %s", fault);
        ErrorString(text);
        return false;
    }
    // Members are set only once every check has passed.
    std::memcpy(m_RangeStarts, starts, sizeof(starts));
    // The arrays share the stream's memory from here on, so setting a property that is already
    // present writes into the stream itself.
    uint8_t* bytes = const_cast<uint8_t*>(source);
    m_Ids.assign_external(reinterpret_cast<int32_t*>(bytes + sizeof(starts)), n);
    m_Descriptors.assign_external(reinterpret_cast<uint32_t*>(bytes + sizeof(starts) + 4 * n), n);
    m_Values.assign_external(bytes + sizeof(starts) + 8 * n, valueBytes);
    // The hashes are taken over as written, not recomputed from the bytes.
    std::memcpy(&m_Hash, source + length - 8, 4);
    std::memcpy(&m_LayoutHash, source + length - 4, 4);
    return true;
}
