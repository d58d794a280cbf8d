// Bitwise operators for an `enum class` of flags, so that a typed flag set combines and tests like
// the integer it is stored as. A flag enum opts in with VORNA_ENUM_FLAGS(Type) after its definition;
// ToBits gives the stored integer back where a record keeps it.
#pragma once

#include <type_traits>

template <typename E>
constexpr std::underlying_type_t<E> ToBits(E flags)
{
    return static_cast<std::underlying_type_t<E>>(flags);
}

// True when any flag of `mask` is set in `bits`.
template <typename E>
constexpr bool HasAnyFlag(std::underlying_type_t<E> bits, E mask)
{
    return (bits & ToBits(mask)) != 0;
}
template <typename E>
constexpr bool HasAnyFlag(E flags, E mask)
{
    return (ToBits(flags) & ToBits(mask)) != 0;
}

#define VORNA_ENUM_FLAGS(E)                                                                                            \
    constexpr E operator|(E a, E b) { return E(ToBits(a) | ToBits(b)); }                                               \
    constexpr E operator&(E a, E b) { return E(ToBits(a) & ToBits(b)); }                                               \
    constexpr E operator~(E a) { return E(~ToBits(a)); }                                                               \
    constexpr E& operator|=(E& a, E b) { return a = a | b; }                                                           \
    constexpr E& operator&=(E& a, E b) { return a = a & b; }
