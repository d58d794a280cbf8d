// The converters between primitive types that the converting read applies when a field's
// stored type differs from its declared one.
#include <cstring>
#include <map>
#include <utility>

#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TextPairLess.h"

namespace
{
using ConverterMap = std::map<std::pair<const char*, const char*>, ConversionFunction, TextPairLess>;

// Being a local static, the map is built on first use, so registration works even during static
// initialization.
ConverterMap& GetConverters()
{
    static ConverterMap s_Converters;
    return s_Converters;
}

// Widening sign-extends signed stored types and zero-extends the others; narrowing keeps the
// low bits; a requested bool is whether the stored value is non-zero.
template<class Stored, class Requested>
bool ConvertPrimitive(void* destination, ConvertingReadTransfer& transfer)
{
    Stored value;
    // A stored bool is fetched as a byte, so that any non-zero value counts as true.
    if constexpr (std::is_same_v<Stored, bool>)
    {
        uint8_t byte;
        transfer.ReadStoredValue(byte);
        value = byte != 0;
    }
    else
    {
        transfer.ReadStoredValue(value);
    }
    // The destination must really be a Requested, which the registration under that type name has
    // to ensure. A stored 256 gives true for a bool but 0 for an unsigned 8-bit field, because the
    // bool test looks at the whole value.
    Requested& out = *static_cast<Requested*>(destination);
    if constexpr (std::is_same_v<Requested, bool>)
        out = value != 0;
    else
        out = static_cast<Requested>(value);
    return true;
}

// Expands to one registration per requested type, each with its own instantiation of the
// converter.
template<class Stored, class... Requested>
void RegisterFrom()
{
    (RegisterConverter(PrimitiveTypeName<Stored>(), PrimitiveTypeName<Requested>(), &ConvertPrimitive<Stored, Requested>), ...);
}

template<class... Stored>
void RegisterIntegerConverters()
{
    (RegisterFrom<Stored, uint64_t, int64_t, int32_t, uint32_t, uint16_t, int16_t, uint8_t, int8_t, bool>(), ...);
}
}

// Null means that no conversion exists, also when either name is missing; callers have to test for
// it.
ConversionFunction LookupConverter(const char* storedType, const char* requestedType)
{
    if (storedType == nullptr || requestedType == nullptr)
        return nullptr;
    const ConverterMap& converters = GetConverters();
    const auto found = converters.find({storedType, requestedType});
    return found != converters.end() ? found->second : nullptr;
}

// The map keeps the two pointers and not copies of the text, so the names must outlive it.
// Registering a pair again replaces its converter.
void RegisterConverter(const char* storedType, const char* requestedType, ConversionFunction converter)
{
    GetConverters()[{storedType, requestedType}] = converter;
}

void ClearConverters()
{
    GetConverters().clear();
}

void RegisterDefaultConverters()
{
    // Floating-point conversions are listed pair by pair; a stored float or double gets no
    // converter to an integer here.
    RegisterConverter("float", "double", &ConvertPrimitive<float, double>);
    RegisterConverter("double", "float", &ConvertPrimitive<double, float>);
    RegisterConverter("int", "float", &ConvertPrimitive<int32_t, float>);
    RegisterIntegerConverters<uint64_t, int32_t, uint32_t, uint16_t, int16_t, uint8_t, int8_t, bool>();
}

size_t GetConverterCount()
{
    return GetConverters().size();
}
