// A device made from the device-call list that writes every call it receives, with its arguments,
// to a log and answers each with an empty value: two runs of the same calls give the same log, so a
// run through the command stream is compared with the direct run. Pointers are logged by value
// (the tests pass made-up addresses that nothing dereferences); blocks by their bytes.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceStereo.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Memory/Allocation.h"

namespace gfxlog
{
inline std::string Hex(const void* bytes, size_t size)
{
    // Sized once and written in place: the logs hold megabytes of buffer data, and appending a
    // digit at a time was most of the threaded suites' time (tenfold under the thread sanitizer).
    static const struct Pairs
    {
        char digits[256][2];
        Pairs()
        {
            static const char kDigits[] = "0123456789abcdef";
            for (int i = 0; i < 256; ++i)
            {
                digits[i][0] = kDigits[i >> 4];
                digits[i][1] = kDigits[i & 15];
            }
        }
    } kPairs;
    std::string text(size * 2, '\0');
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    char* out = text.data();
    for (size_t i = 0; i < size; ++i, out += 2)
        std::memcpy(out, kPairs.digits[p[i]], 2);
    return text;
}

template <class T, class = void>
struct IsComplete : std::false_type
{
};
template <class T>
struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type
{
};

template <class T>
std::string Describe(const T& value)
{
    using Bare = std::remove_cv_t<T>;
    char text[64];
    if constexpr (std::is_same_v<Bare, const char*> || std::is_same_v<Bare, char*>)
        return value != nullptr ? "\"" + std::string(value) + "\"" : "null";
    else if constexpr (std::is_pointer_v<Bare>)
    {
        std::snprintf(text, sizeof(text), "@%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value)));
        return text;
    }
    else if constexpr (std::is_same_v<Bare, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_floating_point_v<Bare>)
    {
        std::snprintf(text, sizeof(text), "%a", static_cast<double>(value));
        return text;
    }
    else if constexpr (std::is_enum_v<Bare>)
        return std::to_string(static_cast<long long>(value));
    else if constexpr (std::is_arithmetic_v<Bare>)
        return std::to_string(value);
    else if constexpr (std::conjunction_v<IsComplete<Bare>, std::is_trivially_copyable<Bare>>)
        return Hex(&value, sizeof(value));
    else
    {
        std::snprintf(text, sizeof(text), "&%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&value)));
        return text;
    }
}

// An empty answer; the device answers for its own compute and stereo interfaces.
template <class R>
R Answer(GfxDeviceCompute* compute, GfxDeviceStereo* stereo)
{
    if constexpr (std::is_same_v<R, GfxDeviceCompute*>)
        return compute;
    else if constexpr (std::is_same_v<R, GfxDeviceStereo*>)
        return stereo;
    else if constexpr (std::is_reference_v<R>)
    {
        static std::remove_reference_t<R> value{};
        return value;
    }
    else if constexpr (!std::is_void_v<R>)
        return R{};
}
} // namespace gfxlog

class LoggingGfxDevice : public GfxDevice, public GfxDeviceCompute, public GfxDeviceStereo
{
public:
    LoggingGfxDevice() : GfxDevice(GfxDeviceRenderer::Null) {}
    std::vector<std::string> log;

    template <class... A>
    void Note(const char* name, const A&... arguments)
    {
        std::string line = name;
        ((line += " " + gfxlog::Describe(arguments)), ...);
        log.push_back(line);
    }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GFX_DEVICE_CALL(kind, command, implementation, returnType, name, parameters, arguments) \
    returnType name parameters override                                                \
    {                                                                                  \
        const_cast<LoggingGfxDevice*>(this)->Note arguments_with_name(name, arguments); \
        LoggingGfxDevice* self = const_cast<LoggingGfxDevice*>(this);                  \
        return gfxlog::Answer<returnType>(self, self);                                 \
    }
#define arguments_with_name(name, arguments) (#name GFX_LOG_COMMA_ARGUMENTS arguments)
#define GFX_LOG_COMMA_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__
#define GFX_DEVICE_COMPUTE_CALL(kind, command, returnType, name, parameters, arguments) \
    GFX_DEVICE_CALL(kind, command, Pure, returnType, name, parameters, arguments)
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_COMPUTE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_COMPUTE_CALL
#undef GFX_LOG_COMMA_ARGUMENTS
#undef arguments_with_name
#undef GFX_DEVICE_CALL
#pragma GCC diagnostic pop
};

// A device client over `real`, which it takes over (with a render thread when `threaded`).
struct LoggingClientDeleter
{
    void operator()(GfxDevice* device) const { VORNA_DELETE(device, kMemGfxDevice); }
};
using LoggingClientPointer = std::unique_ptr<GfxDevice, LoggingClientDeleter>;
inline LoggingClientPointer MakeClientOver(GfxDevice* real, bool threaded)
{
    return LoggingClientPointer(CreateGfxDeviceClient(real->GetRenderer(), threaded ? kGfxCreateThreaded : 0u, real));
}
