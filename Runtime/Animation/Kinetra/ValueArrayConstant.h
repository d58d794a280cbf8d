// The shape of a Kinetra value array: one entry per value, naming it by a 32-bit ID and
// giving the typed array that holds it and its index there.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlobArray.h"

namespace Kinetra
{
enum ValueType : uint32_t
{
    kValueTypeFloat = 1,
    kValueTypeInt = 3,
    kValueTypeBool = 4,
    kValueTypePosition = 6,
    kValueTypeQuaternion = 7,
    kValueTypeScale = 8,
    kValueTypeTrigger = 9,
    kValueTypeNone = 10,
};

struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = kValueTypeNone;
    uint32_t m_Index = 0;

    static const char* GetTypeString() { return "ValueConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_ValueArray, "m_ValueArray");
    }
};

static_assert(sizeof(ValueArrayConstant) == 16, "a value array constant's header is 16 bytes");

// count entries {0, 0, type, position}; count 0 leaves the entries null.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
// The first count entries of source (at most its own count).
ValueArrayConstant* CopyValueArrayConstantPrefix(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator);
// Null is ignored.
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// The first entry with the ID, −1 for none (or a null or empty constant).
int32_t FindIndexInIDArray(const ValueArrayConstant* constant, uint32_t id);
}
