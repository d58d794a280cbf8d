// The writers and readers of the render commands, expanded from the command table
// (GfxCommandTable.inc): a device call's command transfers its parameters as its payload kind
// says (Args, Data, Array, Record, below), naming parameters by their names in the device-call
// list; a Custom command uses its payload of GfxCommandPayloads.h. Both sides run the same
// transfer, so they agree item by item. Included by the client, the worker and their tests only.
#pragma once

#include <string_view>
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

// The bytes a call's parameters take when each is a word or a block of 4-byte alignment, whatever
// the stream position (GfxCommandPlacer writes them); 0 when any other item is among them.
template <class T>
constexpr uint32_t FixedItemBytes()
{
    if constexpr (std::is_same_v<T, const char*> || std::is_pointer_v<T> || sizeof(T) == 8)
        return 0;
    else if constexpr (std::is_class_v<T>)
        return alignof(T) > 4 ? 0u : GfxCommandRoundUp4(uint32_t(sizeof(T)));
    else
        return 4;
}
template <class Tuple, size_t... I>
constexpr uint32_t FixedBytesOf(std::index_sequence<I...>)
{
    constexpr bool kAll = ((FixedItemBytes<std::tuple_element_t<I, Tuple>>() > 0) && ...);
    return kAll ? (0u + ... + FixedItemBytes<std::tuple_element_t<I, Tuple>>()) : 0u;
}
template <class Tuple>
constexpr uint32_t FixedBytes()
{
    return FixedBytesOf<Tuple>(std::make_index_sequence<std::tuple_size_v<Tuple>>());
}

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

// The parameters a payload kind names (GfxDeviceCalls.inc: `Data(dataSize)`, `Array(count,
// bindings)`), as their positions in the call's argument list; a number stands for itself, a
// fixed count (`Array(4, color)`).
struct ParameterList
{
    static constexpr int32_t kMax = 6;
    // The parameter's position, or -1 for a number.
    int32_t indexes[kMax] = {};
    uint32_t numbers[kMax] = {};
    int32_t count = 0;
};

// The position of `name` in an argument list "(a, b, c)", or -1.
consteval int32_t ParameterIndex(std::string_view arguments, std::string_view name)
{
    int32_t index = 0;
    for (size_t at = 1; at < arguments.size(); ++index)
    {
        size_t end = at;
        while (end < arguments.size() && arguments[end] != ',' && arguments[end] != ')')
            ++end;
        size_t first = at, last = end;
        while (first < last && arguments[first] == ' ')
            ++first;
        while (last > first && arguments[last - 1] == ' ')
            --last;
        if (arguments.substr(first, last - first) == name)
            return index;
        at = end + 1;
    }
    return -1;
}

// The names "a, b" of a payload kind in the call's argument list. A name the call does not have
// stops the build here (the throw is no constant expression).
consteval ParameterList ParameterListOf(std::string_view arguments, std::string_view names)
{
    ParameterList list;
    for (size_t at = 0; at < names.size();)
    {
        size_t end = names.find(',', at);
        if (end == std::string_view::npos)
            end = names.size();
        size_t first = at, last = end;
        while (first < last && names[first] == ' ')
            ++first;
        while (last > first && names[last - 1] == ' ')
            --last;
        const std::string_view name = names.substr(first, last - first);
        if (list.count == ParameterList::kMax || name.empty())
            throw "a payload names at most six parameters, none empty";
        if (name[0] >= '0' && name[0] <= '9')
        {
            uint32_t number = 0;
            for (char digit : name)
                number = number * 10 + uint32_t(digit - '0');
            list.indexes[list.count] = -1;
            list.numbers[list.count] = number;
        }
        else if ((list.indexes[list.count] = ParameterIndex(arguments, name)) < 0)
            throw "the payload names a parameter the call does not have";
        ++list.count;
        at = end + 1;
    }
    return list;
}

// A named count or size factor as read (a negative one counts as 0); a number as it is.
template <ParameterList L, int32_t K, class Tuple>
uint64_t NamedValue(const Tuple& values)
{
    if constexpr (L.indexes[K] < 0)
        return L.numbers[K];
    else
    {
        const auto value = std::get<L.indexes[K]>(values);
        static_assert(std::is_integral_v<decltype(value)>, "a payload's count or size is an integer parameter");
        return value > 0 ? uint64_t(value) : 0u;
    }
}

// The call's bytes: its one `const void*` (or `const uint8_t*`) parameter.
template <class Tuple>
constexpr size_t BytesIndex()
{
    size_t found = std::tuple_size_v<Tuple>;
    size_t count = 0;
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((std::is_same_v<std::tuple_element_t<I, Tuple>, const void*> ||
                  std::is_same_v<std::tuple_element_t<I, Tuple>, const uint8_t*>
              ? (found = I, ++count)
              : 0),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<Tuple>>());
    return count == 1 ? found : std::tuple_size_v<Tuple>;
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

enum class PayloadKind
{
    None,
    Args,
    Data,
    Array,
    Record,
    Custom,
};

// The payload kinds a device call's entry can name; each is the call's parameters (Call::Arguments)
// as their types' items, with one addition:
//
// None (a command of the stream only): no payload at all.
struct NonePayload
{
    static constexpr gfxcommand::PayloadKind kKind = gfxcommand::PayloadKind::None;
    struct Arguments
    {
    };
    template <class S>
    static void Transfer(S&, Arguments&)
    {
    }
};

// Args: nothing more.
template <class Function>
struct ArgsPayload
{
    static constexpr gfxcommand::PayloadKind kKind = gfxcommand::PayloadKind::Args;
    using Arguments = typename Call<Function>::Arguments;
    // The bytes of the parameters when they can be placed at once (GfxCommandPlacer), else 0.
    static constexpr uint32_t kFixedBytes = FixedBytes<Arguments>();
    template <class S>
    __attribute__((always_inline)) static void Transfer(S& s, Arguments& arguments) { TransferAll(s, arguments); }
};

// Data(size, ...): the call's bytes parameter as bulk data after the others, as long as the
// product of the named parameters (none past 32 bits): whether any follow (none for a null
// pointer or a size of 0, read back as null), then the bytes, by address when the caller keeps
// them.
template <class Function, ParameterList Sizes>
struct DataPayload
{
    static constexpr gfxcommand::PayloadKind kKind = gfxcommand::PayloadKind::Data;
    using Arguments = typename Call<Function>::Arguments;
    static constexpr size_t kBytes = BytesIndex<Arguments>();
    static_assert(kBytes < std::tuple_size_v<Arguments>, "a call with bulk data has one const void* parameter");
    static uint32_t Size(const Arguments& arguments)
    {
        uint64_t size = 1;
        [&]<int32_t... K>(std::integer_sequence<int32_t, K...>) {
            ((size = size * NamedValue<Sizes, K>(arguments), size = size > 0xFFFFFFFFu ? 0x100000000u : size), ...);
        }(std::make_integer_sequence<int32_t, Sizes.count>());
        return size <= 0xFFFFFFFFu ? uint32_t(size) : 0u;
    }
    template <class S>
    static void Transfer(S& s, Arguments& arguments)
    {
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((I != kBytes ? TransferValue(s, std::get<I>(arguments)) : void()), ...);
        }(std::make_index_sequence<std::tuple_size_v<Arguments>>());
        auto& bytes = std::get<kBytes>(arguments);
        const uint32_t size = Size(arguments);
        uint32_t hasData = bytes != nullptr && size > 0 ? 1u : 0u;
        s.Word(hasData);
        if (hasData != 0)
        {
            const void* data = bytes;
            s.Data(data, size, KeepsData(arguments));
            bytes = static_cast<std::remove_reference_t<decltype(bytes)>>(data);
        }
        else
            bytes = nullptr;
    }
};

// Array(count, elements, ...): each named pointer parameter with the count before it (a parameter
// or a number) as that many elements after the other parameters, which the reader uses in place:
// whether they follow (not for a null pointer or a count of 0, read back as null and 0), then the
// elements.
template <class Function, ParameterList Pairs>
struct ArrayPayload
{
    using Arguments = typename Call<Function>::Arguments;
    static_assert(Pairs.count % 2 == 0, "an array payload names a count and the elements for each array");
    static constexpr gfxcommand::PayloadKind kKind = gfxcommand::PayloadKind::Array;
    // The pair whose elements are parameter `index` (its count's position in the names), or -1.
    static constexpr int32_t PairOf(size_t index)
    {
        for (int32_t k = 0; k + 1 < Pairs.count; k += 2)
            if (Pairs.indexes[k + 1] == int32_t(index))
                return k;
        return -1;
    }
    static constexpr bool IsElements(size_t index) { return PairOf(index) >= 0; }
    // How many elements parameter I carries (0 for a parameter that is no array).
    template <size_t I>
    static uint64_t ElementCount(const Arguments& arguments)
    {
        if constexpr (PairOf(I) >= 0)
            return NamedValue<Pairs, PairOf(I)>(arguments);
        else
            return 0;
    }
    template <int32_t K, class S>
    static void TransferArray(S& s, Arguments& arguments)
    {
        auto& elements = std::get<Pairs.indexes[K + 1]>(arguments);
        using Element = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<decltype(elements)>>>;
        static_assert(std::is_pointer_v<std::remove_reference_t<decltype(elements)>> && std::is_trivially_copyable_v<Element>,
                      "an array parameter points at plain elements");
        const uint64_t count = NamedValue<Pairs, K>(arguments);
        uint32_t present = elements != nullptr && count > 0 && count <= 0xFFFFFFFFu / sizeof(Element) ? 1u : 0u;
        s.Word(present);
        if (present != 0)
        {
            const Element* in = elements;
            InPlaceArray(s, in, uint32_t(count));
            elements = const_cast<std::remove_reference_t<decltype(elements)>>(in);
        }
        else
        {
            elements = nullptr;
            if constexpr (S::kReads && Pairs.indexes[K] >= 0)
                std::get<Pairs.indexes[K]>(arguments) = 0;
        }
    }
    template <class S>
    __attribute__((always_inline)) static void Transfer(S& s, Arguments& arguments)
    {
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((!IsElements(I) ? TransferValue(s, std::get<I>(arguments)) : void()), ...);
        }(std::make_index_sequence<std::tuple_size_v<Arguments>>());
        [&]<int32_t... K>(std::integer_sequence<int32_t, K...>) {
            (TransferArray<K * 2>(s, arguments), ...);
        }(std::make_integer_sequence<int32_t, Pairs.count / 2>());
    }
};

// Record(Type[, size, ...]): first the client's record of type Type that the caller got at once
// (its `real` is the object the call makes); then the parameters, as Args, or as Data with the
// sizes named after the type.
template <class Record, class Call>
struct RecordArguments
{
    Record* record;
    Call call;
};
template <class Function, class Record, ParameterList Sizes>
struct RecordPayload
{
    static constexpr gfxcommand::PayloadKind kKind = gfxcommand::PayloadKind::Record;
    using Call = typename gfxcommand::Call<Function>::Arguments;
    using Arguments = RecordArguments<Record, Call>;
    using Parameters = std::conditional_t<(Sizes.count > 0), DataPayload<Function, Sizes>, ArgsPayload<Function>>;
    template <class S>
    static void Transfer(S& s, Arguments& arguments)
    {
        s.Wide(arguments.record);
        Parameters::Transfer(s, arguments.call);
    }
};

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
// The payload column: the kind's payload for this command. A kind with names is expanded before
// the command's name, which only Custom uses.
#define GFX_COMMAND_PAYLOAD_Args(name) GFX_COMMAND_PAYLOAD_OF(Args, gfxcommand::ArgsPayload<Function>)
#define GFX_COMMAND_PAYLOAD_Data(...) \
    GFX_COMMAND_PAYLOAD_OF(Data, gfxcommand::DataPayload<Function, GFX_COMMAND_NAMES(#__VA_ARGS__)>) GFX_COMMAND_NAME_UNUSED
#define GFX_COMMAND_PAYLOAD_Array(...) \
    GFX_COMMAND_PAYLOAD_OF(Array, gfxcommand::ArrayPayload<Function, GFX_COMMAND_NAMES(#__VA_ARGS__)>) GFX_COMMAND_NAME_UNUSED
#define GFX_COMMAND_PAYLOAD_Record(type, ...)                                                                     \
    GFX_COMMAND_PAYLOAD_OF(Record, gfxcommand::RecordPayload<Function, type, GFX_COMMAND_NAMES(#__VA_ARGS__)>) \
    GFX_COMMAND_NAME_UNUSED
#define GFX_COMMAND_PAYLOAD_Custom(name) GFX_COMMAND_PAYLOAD_OF(Custom, GfxCommandPayload_##name)
#define GFX_COMMAND_PAYLOAD_None(name) GFX_COMMAND_PAYLOAD_OF(None, gfxcommand::NonePayload)
#define GFX_COMMAND_NAMES(names) gfxcommand::ParameterListOf(kGfxCommandParameters<kId>, names)
#define GFX_COMMAND_NAME_UNUSED(name)
#define GFX_COMMAND_PAYLOAD_OF(kind, ...)                                                            \
    using Payload = __VA_ARGS__;                                                                       \
    using Arguments = typename Payload::Arguments;                                                   \
    template <class Side>                                                                            \
    __attribute__((always_inline)) static void Transfer(Side& side, Arguments& arguments)            \
    {                                                                                                \
        Payload::Transfer(side, arguments);                                                          \
    }                                                                                                \
    static constexpr gfxcommand::PayloadKind kKind = gfxcommand::PayloadKind::kind;

// Each device call's argument list, which the kinds' names are looked up in.
template <GfxCommand>
inline constexpr std::string_view kGfxCommandParameters = "()";
#define GFX_DEVICE_CALL(kind, command, implementation, returnType, name, parameters, arguments) \
    GFX_COMMAND_PARAMETERS(name, arguments, GFX_DEVICE_CALL_COMMAND_##command)
#define GFX_DEVICE_COMPUTE_CALL(kind, command, returnType, name, parameters, arguments) \
    GFX_COMMAND_PARAMETERS(name, arguments, GFX_DEVICE_CALL_COMMAND_##command)
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_COMPUTE_CALL
#define GFX_COMMAND_PARAMETERS(name, arguments, ...) GFX_COMMAND_PARAMETERS_PARTS(name, arguments, __VA_ARGS__)
#define GFX_COMMAND_PARAMETERS_PARTS(name, arguments, id, flags, payload) \
    GFX_COMMAND_CAT(GFX_COMMAND_PARAMETERS_, GFX_COMMAND_KIND(payload))(name, arguments)
#define GFX_COMMAND_PARAMETERS_Args(name, arguments) \
    template <>                                      \
    inline constexpr std::string_view kGfxCommandParameters<GfxCommand::name> = #arguments;
#define GFX_COMMAND_PARAMETERS_Data GFX_COMMAND_PARAMETERS_Args
#define GFX_COMMAND_PARAMETERS_Array GFX_COMMAND_PARAMETERS_Args
#define GFX_COMMAND_PARAMETERS_Record GFX_COMMAND_PARAMETERS_Args
#define GFX_COMMAND_PARAMETERS_Custom GFX_COMMAND_PARAMETERS_Args
#define GFX_COMMAND_PARAMETERS_Direct(name, arguments)
#define GFX_COMMAND_PARAMETERS_ByClient(name, arguments)
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_COMMAND_PARAMETERS_ByClient
#undef GFX_COMMAND_PARAMETERS_Direct
#undef GFX_COMMAND_PARAMETERS_Custom
#undef GFX_COMMAND_PARAMETERS_Record
#undef GFX_COMMAND_PARAMETERS_Array
#undef GFX_COMMAND_PARAMETERS_Data
#undef GFX_COMMAND_PARAMETERS_Args
#undef GFX_COMMAND_PARAMETERS_PARTS
#undef GFX_COMMAND_PARAMETERS
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_COMPUTE_CALL
#undef GFX_DEVICE_CALL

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
        GFX_COMMAND_CAT(GFX_COMMAND_PAYLOAD_, payload)(name)                                       \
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
    // A command of words and 4-aligned blocks only is placed at once where the room is known.
    if constexpr (Codec::kKind == gfxcommand::PayloadKind::Args && !Codec::kReturns)
        if constexpr (Codec::Payload::kFixedBytes > 0 || std::tuple_size_v<typename Codec::Arguments> == 0)
            if (uint8_t* target = static_cast<uint8_t*>(stream.GetWritePointerWithinLimit(4 + Codec::Payload::kFixedBytes)))
            {
                GfxCommandPlacer placer(target);
                placer.Word(static_cast<int32_t>(C));
                Codec::Transfer(placer, arguments);
                if constexpr ((Codec::kFlags & kGfxCommandPublishWrite) != 0)
                    stream.PublishWrites();
                return true;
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
void CallGfxCommand(Object& object, typename gfxcommand::Call<typename GfxCommandCodec<C>::Function>::Arguments& arguments, void* result,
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

namespace gfxcommand
{
// A command of words and 4-aligned blocks only, taken at once when its bytes are published (the
// writer placed them as GfxCommandPlacer does); false when it is read item by item instead.
template <class Codec>
__attribute__((always_inline)) inline bool TakeFixed(GfxCommandReader& reader, typename Codec::Arguments& arguments)
{
    if constexpr (Codec::kKind == PayloadKind::Args && !Codec::kReturns)
        if constexpr (Codec::Payload::kFixedBytes > 0)
            if (const uint8_t* source = reader.TakeWithinLimit(Codec::Payload::kFixedBytes))
            {
                GfxCommandTaker taker(source);
                Codec::Transfer(taker, arguments);
                return true;
            }
    return false;
}
} // namespace gfxcommand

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
        if (!gfxcommand::TakeFixed<Codec>(reader, arguments))                                      \
            Codec::Transfer(reader, arguments);                                                    \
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
