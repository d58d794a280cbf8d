/*
 * Queues new values cheaply and sorts them in later. AddPendingProperty appends the bytes to the
 * value block and queues an id and descriptor; FlushPendingProperties then moves only ids and
 * descriptors, since the bytes already lie in their final place. FindValueBytes sees both queued
 * and merged entries.
 */
#include "Runtime/Shaders/DynamicPropertySheet.h"

#include "Runtime/Utilities/Logging.h"

namespace dynamicpropertysheet
{
// Indexed by property type, so the order must follow the type values.
constexpr uint32_t kElementBytes[3] = {4, 16, 64};
}

uint8_t* DynamicPropertySheet::AddPendingProperty(ShaderPropertyType type, int32_t id, int32_t arraySize, uint32_t flags)
{
    if (type > kShaderPropMatrix || arraySize < 0 || arraySize > kShaderPropMaxArraySize)
    {
        ErrorString("Pending sheet properties are floats, vectors or matrices of at most 1023 elements");
        return nullptr;
    }
    const size_t offset = m_Values.size();
    const size_t bytes = size_t(dynamicpropertysheet::kElementBytes[type]) * size_t(arraySize == 0 ? 1 : arraySize);
    // Keeps each offset small enough to share the descriptor with the array size and flags.
    if (offset + bytes >= kShaderPropMaxValueBytes)
    {
        ErrorString("A pending sheet property is not added: the value block would reach 1048576 bytes");
        return nullptr;
    }
    ResizeValues(offset + bytes);
    m_Pending.push_back(PendingProperty{type, id, uint32_t(offset) | (uint32_t(arraySize) << kShaderPropArraySizeShift) | flags});
    // Valid only until the value block grows again, so write the bytes before adding more.
    return m_Values.data() + offset;
}

void DynamicPropertySheet::FlushPendingProperties()
{
    if (m_Pending.empty())
        return;
    int32_t added[3] = {0, 0, 0};
    for (const PendingProperty& pending : m_Pending)
        ++added[pending.type];
    // shift[t]: how far type t's existing entries move up (pending records of all lower types).
    int32_t shift[kShaderPropTypeCount + 1];
    shift[0] = 0;
    // With 2 floats and 1 vector held, and 1 float and 2 vectors pending, the shifts are 0, 1, 3:
    // the vector moves from index 2 to 3, the new float takes 2 and the new vectors 4 and 5.
    for (int32_t t = 1; t <= kShaderPropTypeCount; ++t)
        shift[t] = shift[t - 1] + (t - 1 < 3 ? added[t - 1] : 0);
    ForgetLayoutStamp();
    const size_t oldCount = size_t(GetPropertyCount());
    const size_t newCount = oldCount + m_Pending.size();
    m_Ids.resize_uninitialized(newCount);
    m_Descriptors.resize_uninitialized(newCount);
    // Highest type first, last entry first, so nothing is overwritten before it moves.
    for (int32_t t = kShaderPropTypeCount - 1; t >= 0; --t)
    {
        if (shift[t] == 0)
            continue;
        for (int32_t i = m_RangeStarts[t + 1] - 1; i >= m_RangeStarts[t]; --i)
        {
            m_Ids[size_t(i + shift[t])] = m_Ids[size_t(i)];
            m_Descriptors[size_t(i + shift[t])] = m_Descriptors[size_t(i)];
        }
    }
    // Next free index of each pending type: right after its moved existing entries.
    int32_t next[3];
    // Needs the old range starts, so it must run before the loop that moves them.
    for (int32_t t = 0; t < 3; ++t)
        next[t] = m_RangeStarts[t + 1] + shift[t];
    for (int32_t t = 1; t <= kShaderPropTypeCount; ++t)
        m_RangeStarts[t] += shift[t];
    for (const PendingProperty& pending : m_Pending)
    {
        const int32_t index = next[pending.type]++;
        m_Ids[size_t(index)] = pending.id;
        m_Descriptors[size_t(index)] = pending.descriptor;
    }
    m_Pending.clear();
}

void DynamicPropertySheet::ReservePending(size_t count, size_t valueBytes)
{
    m_Pending.reserve(count);
    Reserve(count);
    m_Values.reserve(valueBytes);
}

uint8_t* DynamicPropertySheet::FindValueBytes(ShaderPropertyType type, int32_t id)
{
    // Searched from the back, so the latest queued entry wins.
    for (size_t i = m_Pending.size(); i-- > 0;)
        if (m_Pending[i].type == type && m_Pending[i].id == id)
            return ValueAt(m_Pending[i].descriptor & kShaderPropOffsetMask);
    const int32_t offset = FindOffset(type, id);
    return offset >= 0 ? ValueAt(uint32_t(offset)) : nullptr;
}
