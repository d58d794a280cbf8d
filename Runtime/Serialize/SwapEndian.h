// Byte reversal of 2-, 4- and 8-byte values, for data stored in the other byte order.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// The bits travel through an unsigned integer of equal size because the swap builtins take
// integers, so a float is reversed without numeric conversion. The uint16_t 0x1234 becomes 0x3412.
template<class T>
inline T SwapEndianBytes(T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (sizeof(T) == 1)
    {
        return value;
    }
    else
    {
        using U = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
        // Stops the build for sizes such as 3 or 16, for which the selection above falls through
        // to uint64_t.
        static_assert(sizeof(U) == sizeof(T));
        U bits;
        std::memcpy(&bits, &value, sizeof(T));
        if constexpr (sizeof(T) == 2)
            bits = __builtin_bswap16(bits);
        else if constexpr (sizeof(T) == 4)
            bits = __builtin_bswap32(bits);
        else
            bits = __builtin_bswap64(bits);
        std::memcpy(&value, &bits, sizeof(T));
        return value;
    }
}

template<class T>
inline void SwapEndianInPlace(T& value)
{
    value = SwapEndianBytes(value);
}
