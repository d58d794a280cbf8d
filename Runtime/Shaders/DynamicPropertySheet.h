// The render loops' sheet: a fast path appends a value at once and queues its id and descriptor,
// and FlushPendingProperties merges the queue into the typed ranges before the sheet is read.
#pragma once

#include "Runtime/Shaders/ShaderPropertySheet.h"

class DynamicPropertySheet : public ShaderPropertySheet
{
public:
    explicit DynamicPropertySheet(MemoryLabel label) : ShaderPropertySheet(label), m_Pending(label) {}

    bool HasPendingProperties() const override { return !m_Pending.empty(); }

    // Appends a float, vector or matrix (arraySize elements, 0 for a plain value) and queues it;
    // the value's bytes, or null when refused.
    uint8_t* AddPendingProperty(ShaderPropertyType type, int32_t id, int32_t arraySize, uint32_t flags);
    void FlushPendingProperties();
    // Room for `count` plain values of `valueBytes` bytes in all before any storage grows.
    void ReservePending(size_t count, size_t valueBytes);
    // The bytes of the plain value held under the id, queued or merged, or null.
    uint8_t* FindValueBytes(ShaderPropertyType type, int32_t id);

private:
    struct PendingProperty
    {
        int32_t type;
        int32_t id;
        uint32_t descriptor;
    };
    static_assert(sizeof(PendingProperty) == 12, "pending records are 12 bytes");

    dynamic_array<PendingProperty> m_Pending;
};
