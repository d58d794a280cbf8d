// Small field lists shared by the serialization tests.
#pragma once

#include <map>

#include "Runtime/Core/Object.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Shows what alignment does to a layout. With align set, the flag at byte 0 is followed by three
// padding bytes and the value lies at 4, 8 bytes in all; without it the value lies at 1, 5 bytes
// in all. The align member itself is not transferred.
struct BoolThenInt
{
    bool flag = false;
    int32_t value = 0;
    bool align = true;
    static const char* GetTypeString() { return "BoolThenInt"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "m_Flag");
        if (align)
            transfer.Align();
        transfer.Transfer(value, "m_Value");
    }
};

// Wraps one value as the field m_Value, so a type that cannot be a root by itself can be tested
// alone. The empty braces start numbers at zero.
template<class T>
struct Single
{
    T value{};
    static const char* GetTypeString() { return "Single"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "m_Value");
    }
};

// Fields of every kind, in one struct.
struct Everything
{
    bool flag = false;
    uint8_t small = 0;
    int16_t shortValue = 0;
    uint16_t unsignedShort = 0;
    int32_t integer = 0;
    uint32_t unsignedInteger = 0;
    int64_t wide = 0;
    float single = 0;
    double precise = 0;
    core::string name;
    dynamic_array<int32_t> numbers{kMemTempAlloc};
    dynamic_array<core::string> names{kMemTempAlloc};
    std::map<int32_t, core::string> table;
    Vector3f position;
    PPtr<Object> reference;

    static const char* GetTypeString() { return "Everything"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "m_Flag");
        transfer.Transfer(small, "m_Small");
        // The flag and the small number take bytes 0 and 1, and this moves on to 4. From there the
        // shorts lie at 4 and 6, the integers at 8 and 12, wide at 16, single at 24 and precise at
        // 28: eight-byte values get no padding of their own.
        transfer.Align();
        transfer.Transfer(shortValue, "m_Short");
        transfer.Transfer(unsignedShort, "m_UnsignedShort");
        transfer.Transfer(integer, "m_Integer");
        transfer.Transfer(unsignedInteger, "m_UnsignedInteger");
        transfer.Transfer(wide, "m_Wide");
        transfer.Transfer(single, "m_Single");
        transfer.Transfer(precise, "m_Precise");
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(numbers, "m_Numbers");
        transfer.Transfer(names, "m_Names");
        transfer.Transfer(table, "m_Table");
        transfer.Transfer(position, "m_Position");
        transfer.Transfer(reference, "m_Reference", 0x40);
    }

    // Expects a fresh object. The lists are appended to and not cleared, so a second call would
    // leave 200 numbers and six names.
    void Fill()
    {
        flag = true;
        small = 200;
        shortValue = -1234;
        // Too large for a signed 16-bit number, as 0xDEADBEEF below is for a signed 32-bit one, so
        // a read with the wrong sign shows.
        unsignedShort = 65000;
        integer = -123456789;
        unsignedInteger = 0xDEADBEEF;
        wide = -0x123456789ALL;
        single = 1.5f;
        precise = -2.25;
        name = "hello";
        for (int32_t i = 0; i < 100; ++i)
            numbers.push_back(i * 3 - 50);
        names.push_back("a");
        // An empty string between two others checks that an element of length zero does not shift
        // the ones after it.
        names.push_back("");
        names.push_back("three");
        table[3] = "x";
        // Added second but first in key order, so the map is written as -1, then 3.
        table[-1] = "minus";
        position = Vector3f(1, 2, 3);
        reference.SetInstanceID(42);
    }

    // The sizes are compared before each std::equal, which walks the other list for as many
    // elements as this one has and would run past the end of a shorter one. Floats are compared
    // exactly, since a round trip must not change them.
    bool operator==(const Everything& o) const
    {
        return flag == o.flag && small == o.small && shortValue == o.shortValue && unsignedShort == o.unsignedShort &&
               integer == o.integer && unsignedInteger == o.unsignedInteger && wide == o.wide && single == o.single &&
               precise == o.precise && name == o.name && numbers.size() == o.numbers.size() &&
               std::equal(numbers.begin(), numbers.end(), o.numbers.begin()) && names.size() == o.names.size() &&
               std::equal(names.begin(), names.end(), o.names.begin()) && table == o.table && position == o.position &&
               reference == o.reference;
    }
};
