// The writers and readers of the render commands, expanded from the command table
// (GfxCommandTable.inc): a command whose payload is its operation's parameters transfers each
// parameter as its type's item, one with bulk data (Data) the bytes after them; the others use
// their payload of GfxCommandPayloads.h. Both sides
// run the same transfer, so they agree item by item. Included by the client, the worker and their
// tests only.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceStereo.h"
#include "Runtime/GfxDevice/threaded/GfxCommand.h"
#include "Runtime/GfxDevice/threaded/GfxCommandPayloads.h"

namespace gfxcommand
{
// How a parameter is held between reading and the call: by value, except objects passed by
// reference that are not plain bytes (an image, a device), which travel as their address.
template <class A>
struct Held
{
    using Bare = std::remove_cv_t<std::remove_reference_t<A>>;
    static constexpr bool kByAddress = std::conjunction_v<
        std::is_lvalue_reference<A>, std::is_class<Bare>,
        std::disjunction<std::negation<std::is_const<std::remove_reference_t<A>>>,
                         std::negation<std::is_trivially_copyable<Bare>>>>;
    using Type = std::conditional_t<kByAddress, std::remove_reference_t<A>*, std::decay_t<A>>;
    static Type From(A value)
    {
        if constexpr (kByAddress)
            return &value;
        else
            return value;
    }
    static decltype(auto) Pass(Type& held)
    {
        if constexpr (kByAddress)
            return static_cast<A>(*held);
        else if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>)
            return static_cast<A>(held);
        else
            return static_cast<const Type&>(held);
    }
};

template <class>
struct Call;
template <class C, class R, class... A>
struct Call<R (C::*)(A...)>
{
    using Interface = C;
    using Result = R;
    using Arguments = std::tuple<typename Held<A>::Type...>;
    template <class... V>
    static Arguments Hold(V&&... values) { return Arguments(Held<A>::From(std::forward<V>(values))...); }
    // `translate` maps each argument to what the object takes (the identity when none is given).
    template <class Function, class Object, class Translate>
    static R Invoke(Function function, Object& object, Arguments& arguments, Translate& translate)
    {
        return std::apply([&](auto&... held) -> R { return (object.*function)(translate(Held<A>::Pass(held))...); },
                          arguments);
    }
};
template <class C, class R, class... A>
struct Call<R (C::*)(A...) const> : Call<R (C::*)(A...)>
{
};

struct Identity
{
    template <class T>
    T&& operator()(T&& value) const
    {
        return std::forward<T>(value);
    }
};

// One parameter as its type's item.
template <class S, class T>
__attribute__((always_inline)) inline void TransferValue(S& s, T& value)
{
    if constexpr (std::is_same_v<T, const char*>)
        s.String(value);
    else if constexpr (std::is_pointer_v<T> || sizeof(T) == 8)
    {
        static_assert(std::is_trivially_copyable_v<T>, "an 8-byte parameter must be plain bytes");
        s.Wide(value);
    }
    else if constexpr (std::is_class_v<T>)
    {
        static_assert(std::is_trivially_copyable_v<T>, "a parameter block must be plain bytes");
        s.Block(&value, sizeof(T), alignof(T) > 4 ? 8 : 4);
    }
    else
    {
        static_assert(sizeof(T) <= 4, "a parameter is at most 4 bytes, a pointer or a block");
        s.Word(value);
    }
}

template <class S, class Tuple>
__attribute__((always_inline)) inline void TransferAll(S& s, Tuple& values)
{
    std::apply([&](auto&... value) { (TransferValue(s, value), ...); }, values);
}

// Where the bytes of a call with bulk data are: its `const void*` parameter, which the uint32_t
// parameter after it sizes.
template <class Tuple, size_t I = 0>
constexpr size_t DataIndex()
{
    static_assert(I + 1 < std::tuple_size_v<Tuple>, "a call with bulk data has a const void* parameter and its size after it");
    if constexpr (std::is_same_v<std::tuple_element_t<I, Tuple>, const void*> &&
                  std::is_same_v<std::tuple_element_t<I + 1, Tuple>, uint32_t>)
        return I;
    else
        return DataIndex<Tuple, I + 1>();
}

// Whether the caller keeps the bytes while the device uses them, so that only their address need
// travel: a call with upload flags says so with GfxTextureUploadFlags::Always; others never do.
template <class Tuple>
bool KeepsData(const Tuple& values)
{
    bool keeps = false;
    std::apply([&](const auto&... value) {
        ((keeps = keeps || [&] {
              if constexpr (std::is_same_v<std::decay_t<decltype(value)>, GfxTextureUploadFlags>)
                  return HasAnyFlag(value, GfxTextureUploadFlags::Always);
              else
                  return false;
          }()),
         ...);
    }, values);
    return keeps;
}

// A call's parameters as their items, then its bytes: whether any follow (none for a null pointer
// or a size of 0, read back as null), and the bytes as bulk data.
template <class S, class Tuple>
inline void TransferWithData(S& s, Tuple& values)
{
    constexpr size_t kData = DataIndex<Tuple>();
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((I != kData ? TransferValue(s, std::get<I>(values)) : void()), ...);
    }(std::make_index_sequence<std::tuple_size_v<Tuple>>());
    const void*& data = std::get<kData>(values);
    const uint32_t size = std::get<kData + 1>(values);
    uint32_t hasData = data != nullptr && size > 0 ? 1u : 0u;
    s.Word(hasData);
    if (hasData != 0)
        s.Data(data, size, KeepsData(values));
    else
        data = nullptr;
}

enum class Target
{
    Device,
    Compute,
    Stereo,
    Stream,
};
} // namespace gfxcommand

// What the table says of one command, by id: its flags and target, the arguments it carries
// (Arguments), and how they travel (Transfer). For operations of an interface, Function is the
// operation and Result what it returns.
template <GfxCommand>
struct GfxCommandCodec;

#define GFX_COMMAND_INTERFACE_Device GfxDevice
#define GFX_COMMAND_INTERFACE_Compute GfxDeviceCompute
#define GFX_COMMAND_INTERFACE_Stereo GfxDeviceStereo
#define GFX_COMMAND_CODEC_Device(name)                                                             \
    using Function = decltype(&GFX_COMMAND_INTERFACE_Device::name);                                \
    static constexpr Function kFunction = &GFX_COMMAND_INTERFACE_Device::name;                     \
    using Result = typename gfxcommand::Call<Function>::Result;
#define GFX_COMMAND_CODEC_Compute(name)                                                            \
    using Function = decltype(&GFX_COMMAND_INTERFACE_Compute::name);                               \
    static constexpr Function kFunction = &GFX_COMMAND_INTERFACE_Compute::name;                    \
    using Result = typename gfxcommand::Call<Function>::Result;
#define GFX_COMMAND_CODEC_Stereo(name)                                                             \
    using Function = decltype(&GFX_COMMAND_INTERFACE_Stereo::name);                                \
    static constexpr Function kFunction = &GFX_COMMAND_INTERFACE_Stereo::name;                     \
    using Result = typename gfxcommand::Call<Function>::Result;
#define GFX_COMMAND_CODEC_Stream(name) using Result = void;
#define GFX_COMMAND_PAYLOAD_Args(name)                                                             \
    using Arguments = typename gfxcommand::Call<Function>::Arguments;                              \
    template <class Side>                                                                          \
    __attribute__((always_inline)) static void Transfer(Side& side, Arguments& arguments) { gfxcommand::TransferAll(side, arguments); } \
    static constexpr bool kCustom = false;                                                     \
    static constexpr bool kData = false;
#define GFX_COMMAND_PAYLOAD_Data(name)                                                             \
    using Arguments = typename gfxcommand::Call<Function>::Arguments;                              \
    template <class Side>                                                                          \
    static void Transfer(Side& side, Arguments& arguments) { gfxcommand::TransferWithData(side, arguments); } \
    static constexpr bool kCustom = false;                                                     \
    static constexpr bool kData = true;
#define GFX_COMMAND_PAYLOAD_Custom(name)                                                           \
    using Arguments = GfxCommandPayload_##name::Arguments;                                         \
    template <class Side>                                                                          \
    static void Transfer(Side& side, Arguments& arguments) { GfxCommandPayload_##name::Transfer(side, arguments); } \
    static constexpr bool kCustom = true;                                                      \
    static constexpr bool kData = false;

// The table's flag letters.
#define W kGfxCommandPublishWrite
#define S kGfxCommandSync
#define R kGfxCommandPublishRead
#define T kGfxCommandThreadedOnly
#define GFX_COMMAND(id, name, target, flags, payload)                                              \
    template <>                                                                                    \
    struct GfxCommandCodec<GfxCommand::name>                                                       \
    {                                                                                              \
        static constexpr GfxCommand kId = GfxCommand::name;                                       \
        static constexpr uint32_t kFlags = (flags);                                                   \
        static constexpr gfxcommand::Target kTarget = gfxcommand::Target::target;                  \
        GFX_COMMAND_CODEC_##target(name)                                                           \
        GFX_COMMAND_PAYLOAD_##payload(name)                                                        \
        /* A synchronous operation with a result carries the address of the caller's variable. */ \
        static constexpr bool kReturns = (kFlags & kGfxCommandSync) != 0 && !std::is_void_v<Result>; \
    };
#include "Runtime/GfxDevice/threaded/GfxCommandTable.inc"
#undef GFX_COMMAND
#undef W
#undef S
#undef R
#undef T

// Writes one command: refused (logged, nothing written) when it needs more of the ring than can
// ever be free for it; published when the table says so. `result` is the caller's variable for a
// synchronous operation with a result, else null. Inline into the client's send: the writer then
// lives in registers, and the items' bookkeeping no later item reads is left out.
template <GfxCommand C>
__attribute__((always_inline)) inline bool WriteGfxCommand(GfxCommandWriter& writer, typename GfxCommandCodec<C>::Arguments& arguments, void* result = nullptr)
{
    using Codec = GfxCommandCodec<C>;
    CommandStreamBuffer& stream = writer.GetStream();
    if (stream.GetMode() == CommandStreamBuffer::kModeThreaded)
    {
        GfxCommandMeasure measure(stream);
        Codec::Transfer(measure, arguments);
        if constexpr (Codec::kReturns)
            measure.Wide(result);
        if (!GfxCommandFitsStream(stream, measure.GetLongestStretch(), static_cast<int32_t>(C)))
            return false;
    }
    writer.Word(static_cast<int32_t>(C));
    Codec::Transfer(writer, arguments);
    if constexpr (Codec::kReturns)
        writer.Wide(result);
    if constexpr ((Codec::kFlags & kGfxCommandPublishWrite) != 0)
        stream.PublishWrites();
    return true;
}

// Calls the command's operation on an interface with the arguments read, storing a result through
// the address the command carried.
template <GfxCommand C, class Object, class Translate = gfxcommand::Identity>
void CallGfxCommand(Object& object, typename GfxCommandCodec<C>::Arguments& arguments, void* result,
                    Translate translate = Translate())
{
    using Codec = GfxCommandCodec<C>;
    using Invoker = gfxcommand::Call<typename Codec::Function>;
    if constexpr (std::is_void_v<typename Codec::Result>)
        Invoker::Invoke(Codec::kFunction, object, arguments, translate);
    else
    {
        using Result = std::remove_cv_t<std::remove_reference_t<typename Codec::Result>>;
        Result value = Invoker::Invoke(Codec::kFunction, object, arguments, translate);
        if (result != nullptr)
            *static_cast<Result*>(result) = value;
    }
}

// What RunGfxCommand answers besides the table's flags of the command it executed.
enum : int32_t
{
    kGfxCommandUnread = -1,     // the payload could not be read; the handler was not called
    kGfxCommandUnassigned = -2, // the table does not assign the id; nothing was read
};

// Reads the payload of the command with this id (just read by reader.ReadCommandId, which began
// the command) and hands it to the handler: handler.template Run<C>(arguments, result). Answers the
// command's flags of the table (known here without a lookup), or one of the two answers above.
// Inline into its caller: the render thread runs it for every command.
template <class Handler>
__attribute__((always_inline)) inline int32_t RunGfxCommand(GfxCommandReader& reader, int32_t id, Handler& handler)
{
    switch (id)
    {
#define GFX_COMMAND(commandId, name, target, flags, payload)                                       \
    case commandId:                                                                                \
    {                                                                                              \
        using Codec = GfxCommandCodec<GfxCommand::name>;                                           \
        typename Codec::Arguments arguments{};                                                     \
        Codec::Transfer(reader, arguments);                                                        \
        void* result = nullptr;                                                                    \
        if constexpr (Codec::kReturns)                                                             \
            reader.Wide(result);                                                                   \
        if (reader.Failed())                                                                       \
            return kGfxCommandUnread;                                                              \
        handler.template Run<GfxCommand::name>(arguments, result);                                 \
        return static_cast<int32_t>(Codec::kFlags);                                                \
    }
#include "Runtime/GfxDevice/threaded/GfxCommandTable.inc"
#undef GFX_COMMAND
        default: return kGfxCommandUnassigned;
    }
}

// The same as a yes or no: false for an id the table does not assign and for a payload that
// could not be read (the handler is then not called).
template <class Handler>
inline bool ReadGfxCommand(GfxCommandReader& reader, int32_t id, Handler& handler)
{
    return RunGfxCommand(reader, id, handler) >= 0;
}
