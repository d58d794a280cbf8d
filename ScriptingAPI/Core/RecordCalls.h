// The wrapper shape of internal calls that take value records by reference and write a
// result record: each argument is copied into a local (the engine never writes the caller's
// values), its address is passed, and the result record starts zero-filled.
#pragma once

#include <type_traits>

namespace VornaEngine
{
template<class T>
auto RecordCallArgument(T& value)
{
    if constexpr (std::is_arithmetic_v<T> || std::is_pointer_v<T>)
        return value;
    else
        return &value;
}

template<class Result, class Call, class... Args>
Result CallForRecord(Call& call, Args... arguments)
{
    Result result{};
    call(RecordCallArgument(arguments)..., &result);
    return result;
}
}
