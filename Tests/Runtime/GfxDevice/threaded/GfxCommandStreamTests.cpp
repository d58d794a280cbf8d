// The render command stream against the command table: every command written on one thread and
// read on another through a small ring (wraps, padding and chunking forced) and through the main
// ring's size reaches the device with the arguments of the direct call; the items' layout rules
// (padding, wrap, the half-ring threshold, labels); a command that could never fit is refused
// before anything is written; an id outside the table stops the process.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/threaded/GfxCommandCodec.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/GfxDevice/threaded/LoggingGfxDevice.h"

namespace
{
// Made-up values for a command's arguments, different for every argument and every pass.
struct Pattern
{
    // Raised before each value is made, so a pass that starts at 1000 gives its first argument the
    // value for 1001. Two neighbouring arguments therefore differ in seed by one.
    uint32_t seed;

    // The order of the branches matters: a label is also a pointer and bool is also arithmetic, so
    // each special case has to be tested before the general one. A label caught by the pointer
    // branch would be a made-up address that nobody can read text from.
    template <class T>
    void Fill(T& value)
    {
        ++seed;
        if constexpr (std::is_same_v<T, const char*>)
        {
            // The seed picks by remainder: 5 gives "a", 8 gives the empty label. The lengths
            // differ so that the text after the length word ends at different distances from a
            // word boundary.
            static const char* const kLabels[] = {"", "a", "shadow map", "a label of some length for the ring"};
            value = kLabels[seed % 4];
        }
        else if constexpr (std::is_pointer_v<T>)
            value = reinterpret_cast<T>(uintptr_t(0x10000) + uintptr_t(seed) * 16);
        else if constexpr (std::is_same_v<T, bool>)
            value = (seed & 1) != 0;
        else if constexpr (std::is_floating_point_v<T>)
            value = static_cast<T>(seed) * 0.25f;
        else if constexpr (std::is_enum_v<T>)
            value = static_cast<T>(seed % 7);
        else if constexpr (std::is_arithmetic_v<T>)
            value = static_cast<T>(seed * 2654435761u);
        else
        {
            // Records are filled byte by byte, which gives padding between their members a defined
            // value too. With a seed of 9 the first byte is 279 mod 256 = 23, the next 24, and so
            // on.
            uint8_t* bytes = reinterpret_cast<uint8_t*>(&value);
            for (size_t i = 0; i < sizeof(T); ++i)
                bytes[i] = static_cast<uint8_t>(seed * 31 + i);
        }
    }
};

// The size is tested first, so a null pointer and an empty buffer describe alike when there are no
// bytes. This matters for the data size 0, where the data() of an empty vector may be null or not.
std::string Bytes(const void* data, size_t size) { return size == 0 ? "" : data != nullptr ? gfxlog::Hex(data, size) : "null"; }

// The content a custom payload carries, for the logs: what a pointer points at, not where.
template <class A>
std::string DescribeArguments(const A& a)
{
    // An empty struct still has a sizeof of 1, and that one byte carries no value, so it must stay
    // out of the comparison.
    if constexpr (std::is_empty_v<A>)
        return "";
    else
        return gfxlog::Hex(&a, sizeof(a));
}
// Chosen over the template above because a plain function wins on an equal match. Hex of the whole
// struct would include the buffer addresses, which lie in the caller's memory on one side and in
// the stream's on the other.
std::string DescribeArguments(const GfxCommandPayload_SetShadersMainThread::Arguments& a)
{
    std::string text;
    // A stage without a program is logged as "-", and its buffer and size are not looked at.
    for (int32_t stage = 0; stage < 5; ++stage)
        text += gfxlog::Describe(a.bindings.programs[stage]) + ":" +
                (a.bindings.programs[stage] != nullptr ? Bytes(a.bindings.parameterBuffers[stage], a.bindings.parameterSizes[stage]) : "-") + " ";
    return text;
}
// A call's parameters as the log device describes them, except what its payload kind carries by
// content: bulk data (unless only its address travels) and arrays as their bytes.
template <class Payload, class Tuple>
std::string DescribeCall(const Tuple& values)
{
    std::string text;
    // The fold runs over the comma operator, which evaluates from left to right, so the text lists
    // the parameters in the order of the call.
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((text += " " + [&]() -> std::string {
              const auto& value = std::get<I>(values);
              if constexpr (Payload::kKind == gfxcommand::PayloadKind::Data)
              {
                  // Only the bytes parameter is replaced by its content. When the caller keeps the
                  // data, the branch returns nothing and the plain description at the end logs the
                  // address, which must then be the same on both sides.
                  if constexpr (I == Payload::kBytes)
                      if (!gfxcommand::KeepsData(values))
                          return Bytes(value, Payload::Size(values));
              }
              else if constexpr (Payload::kKind == gfxcommand::PayloadKind::Array)
              {
                  // The element count is worked out from the other values of the same call, so a
                  // count that arrived wrong shows up as a different run of bytes.
                  if constexpr (Payload::IsElements(I))
                      return Bytes(value, Payload::template ElementCount<I>(values) * sizeof(*value));
              }
              return gfxlog::Describe(value);
          }()),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<Tuple>>());
    return text;
}
std::string DescribeArguments(const GfxCommandPayload_EndBufferWrite::Arguments& a)
{
    return gfxlog::Describe(a.buffer) + " " + std::to_string(a.offset) + " " + Bytes(a.data, a.size);
}
std::string DescribeArguments(const GfxCommandPayload_DynamicVBOChunk::Arguments& a)
{
    // The hex stops in front of the vertices member, since the pointers from there on differ
    // between the two sides. Indices are two bytes each, so 4 of them are logged as 8 bytes.
    return gfxlog::Hex(&a, offsetof(GfxCommandPayload_DynamicVBOChunk::Arguments, vertices)) + " " +
           Bytes(a.vertices, GfxCommandPayload_DynamicVBOChunk::VertexBytes(a)) + " " +
           (a.indexCount > 0 ? Bytes(a.indices, a.indexCount * 2u) : "none");
}
std::string DescribeArguments(const GfxCommandPayload_DynamicVBODraw::Arguments& a)
{
    // A parameter count of 0 still logs one record, so params has to be null or point at one
    // record at least.
    return gfxlog::Hex(&a, offsetof(GfxCommandPayload_DynamicVBODraw::Arguments, params)) + " " +
           Bytes(a.params, (a.paramCount > 0 ? a.paramCount : 1) * sizeof(DynamicVBODrawParams));
}
// A piece of bytes that differs from every other of the same size.
std::vector<uint8_t> MakeBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    // i * 7 alone repeats every 256 bytes; adding i >> 8 shifts each block of 256 by one. With
    // seed 0, byte 0 is 0 and byte 256 is 1, so a chunk that lands a whole block too early or too
    // late is noticed.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + seed * 13 + (i >> 8)) & 0xFF);
    return bytes;
}

// Executes what the reader reads: operations of the interfaces on the log device, the commands
// with payloads of their own as a description of what arrived.
struct LogHandler
{
    // Each handler writes to one device's log: the writing thread uses the reference device and
    // the reading thread the replayed one, so neither log needs a lock.
    LoggingGfxDevice& device;

    // The direct side and the reading side both go through this method, so their log lines have
    // the same wording and can be compared as strings. Commands whose parameters are the whole
    // payload are really called on the interface they belong to; those carrying content are only
    // described, because their pointers differ between the sides.
    template <GfxCommand C>
    void Run(typename GfxCommandCodec<C>::Arguments& arguments, void* result)
    {
        using Codec = GfxCommandCodec<C>;
        const std::string name = FindGfxCommandInfo(int32_t(C))->name;
        using Kind = gfxcommand::PayloadKind;
        if constexpr (Codec::kKind == Kind::Custom || Codec::kKind == Kind::None)
            device.log.push_back(name + " " + DescribeArguments(arguments));
        else if constexpr (Codec::kKind == Kind::Record)
            device.log.push_back(name + " " + gfxlog::Describe(arguments.record) +
                                 DescribeCall<typename Codec::Payload::Parameters>(arguments.call));
        else if constexpr (Codec::kKind == Kind::Data || Codec::kKind == Kind::Array)
            device.log.push_back(name + DescribeCall<typename Codec::Payload>(arguments));
        else if constexpr (Codec::kTarget == gfxcommand::Target::Device)
            CallGfxCommand<C>(static_cast<GfxDevice&>(device), arguments, result);
        else if constexpr (Codec::kTarget == gfxcommand::Target::Compute)
            CallGfxCommand<C>(static_cast<GfxDeviceCompute&>(device), arguments, result);
        else
            CallGfxCommand<C>(static_cast<GfxDeviceStereo&>(device), arguments, result);
    }
};

// The commands of one pass: each is written into the stream and done directly on the reference
// device (or, for a payload of its own, described into the reference log).
class CommandPass
{
public:
    // Results of synchronous commands go to `results`, which the reading thread writes.
    CommandPass(GfxCommandWriter& writer, LoggingGfxDevice& reference, uint32_t seed, void* results)
        : m_Writer(writer), m_Reference(reference), m_Pattern{seed}, m_Results(results)
    {
    }

    // Does one command on both sides with the same made-up arguments: first directly into the
    // reference log, then into the stream.
    template <GfxCommand C>
    void WriteArguments()
    {
        using Codec = GfxCommandCodec<C>;
        typename Codec::Arguments arguments{};
        // The fold fills the arguments from first to last, so a given starting seed makes the same
        // values in every run.
        std::apply([&](auto&... value) { (m_Pattern.Fill(value), ...); }, arguments);
        void* result = Codec::kReturns ? m_Results : nullptr;
        // Run takes its arguments by non-const reference, so the direct call works on a copy and
        // the stream gets the values as they were filled.
        auto direct = arguments;
        // Room for the direct call's answer, which is dropped afterwards. The test compares the
        // logged calls and not the returned values.
        alignas(16) uint8_t directResult[64];
        LogHandler handler{m_Reference};
        handler.template Run<C>(direct, Codec::kReturns ? directResult : nullptr);
        ASSERT_TRUE(WriteGfxCommand<C>(m_Writer, arguments, result)) << int32_t(C);
    }

    // The arguments are passed by value, but pointers in them reach into locals of the caller,
    // some of which live for a single loop turn. Content that is to travel has to be copied before
    // the write returns.
    template <GfxCommand C>
    void WriteCustom(typename GfxCommandCodec<C>::Arguments arguments)
    {
        LogHandler handler{m_Reference};
        auto direct = arguments;
        handler.template Run<C>(direct, nullptr);
        ASSERT_TRUE(WriteGfxCommand<C>(m_Writer, arguments)) << int32_t(C);
    }

    // Every command whose payload is its operation's parameters.
    void WriteEveryArgumentCommand()
    {
// Turns the table into one statement for each command of the Args kind; the other kinds expand to
// nothing here and are written by WriteCustomCommands. The macros are undefined afterwards because
// the table is included again below with another meaning.
#define GFX_COMMAND(id, name, target, flags, payload) GFX_COMMAND_CAT(GFX_PASS_, GFX_COMMAND_KIND(payload))(name)
#define GFX_PASS_Args(name) WriteArguments<GfxCommand::name>();
#define GFX_PASS_Data(name)
#define GFX_PASS_Array(name)
#define GFX_PASS_Record(name)
#define GFX_PASS_Custom(name)
#define GFX_PASS_None(name)
#include "Runtime/GfxDevice/threaded/GfxCommandTable.inc"
#undef GFX_PASS_None
#undef GFX_PASS_Custom
#undef GFX_PASS_Record
#undef GFX_PASS_Array
#undef GFX_PASS_Data
#undef GFX_PASS_Args
#undef GFX_COMMAND
    }

    // The commands whose payloads carry content (bulk data of the given sizes, arrays, records)
    // or are their own.
    void WriteCustomCommands(const std::vector<uint32_t>& dataSizes)
    {
        // Taken once, after WriteEveryArgumentCommand has moved the pattern on. WriteCustom does
        // not change the pattern, so one seed holds for all the commands below.
        const uint32_t seed = m_Pattern.seed;
        const float color[4] = {0.25f, 0.5f, float(seed), 1.0f};
        WriteCustom<GfxCommand::Clear>({GfxClearFlags::All, color, 1.0f, int32_t(seed)});
        const GfxTextureBinding bindings[3] = {{0, 1, seed}, {1, 2, 11}, {2, 3, 12}};
        // The remainder keeps the count between 0 and 3, so it never goes past the three bindings
        // above.
        WriteCustom<GfxCommand::BindTexture>({ShaderStage(1), int32_t(seed % 4), bindings});
        const VertexInputBindings input = {seed, 2, {}};
        WriteCustom<GfxCommand::ImmediateStart>({GfxPrimitiveType(1), &input});
        WriteCustom<GfxCommand::ImmediateStart>({GfxPrimitiveType(2), nullptr});
        BlendStateDesc blend{};
        // memset also reaches the padding inside the description, so no byte of it is left
        // undefined. The mask keeps each byte between 0 and 127.
        std::memset(&blend, int(seed & 0x7F), sizeof(blend));
        WriteCustom<GfxCommand::CreateBlendState>({reinterpret_cast<ClientBlendState*>(uintptr_t(0x2000) + seed), {blend}});
        WriteCustom<GfxCommand::NewVertexBuffer>({reinterpret_cast<ThreadedBuffer*>(uintptr_t(0x2100) + seed), {}});
        WriteCustom<GfxCommand::AllocateSurfaceRecord>({reinterpret_cast<ClientRenderSurface*>(uintptr_t(0x2200)), {true}});
        std::vector<uint8_t> values = MakeBytes(36, seed);
        GfxCommandPayload_SetShadersMainThread::Arguments shaders{};
        shaders.bindings.programs[0] = reinterpret_cast<GpuProgram*>(uintptr_t(0x3000));
        shaders.bindings.programs[3] = reinterpret_cast<GpuProgram*>(uintptr_t(0x3100));
        shaders.bindings.parameterBuffers[0] = values.data();
        // Starts 4 bytes into the same 36 and is 30 long, so it ends at byte 34, inside the
        // vector. Its length is no multiple of 4, unlike that of stage 0.
        shaders.bindings.parameterBuffers[3] = values.data() + 4;
        shaders.bindings.parameterSizes[0] = 36;
        shaders.bindings.parameterSizes[3] = 30;
        WriteCustom<GfxCommand::SetShadersMainThread>(shaders);
        WriteCustom<GfxCommand::SetConstantBufferData>({7, 36u, values.data()});
        WriteCustom<GfxCommand::SetConstantBufferData>({8, 16u, nullptr});
        std::vector<uint8_t> poses = MakeBytes(64 * 3, seed);
        WriteCustom<GfxCommand::SetGpuSkinPoses>({reinterpret_cast<void*>(uintptr_t(0x4000)),
                                                  reinterpret_cast<const Matrix4x4f*>(poses.data()), 3});
        for (uint32_t size : dataSizes)
        {
            // Lives for one turn of the loop only, so the commands below must have taken their
            // bytes by the end of the turn, whether or not the reader has caught up.
            std::vector<uint8_t> pixels = MakeBytes(size, seed + size);
            WriteCustom<GfxCommand::CreateTexture2DWithData>(
                {seed, pixels.data(), size, 4, 4, GfxTextureFormat(4), 1, GfxTextureUploadFlags::None});
            WriteCustom<GfxCommand::UpdateTextureRegion2D>({seed, 0, 1, 2, 3, 4, pixels.data(), size, GfxTextureFormat(4)});
            WriteCustom<GfxCommand::UpdateSparseTextureTile>({seed, 1, 2, 0, pixels.data(), size});
            WriteCustom<GfxCommand::WriteBufferData>(
                {reinterpret_cast<GfxBuffer*>(uintptr_t(0x5000)), GfxBufferMode::Dynamic, size & 1u, size, pixels.data()});
            WriteCustom<GfxCommand::EndBufferWrite>(
                {reinterpret_cast<GfxBuffer*>(uintptr_t(0x5000)), 8, size, pixels.data()});
            WriteCustom<GfxCommand::WriteComputeBuffer>({seed, pixels.data(), size});
            // The bytes are slice size times layers: a size of 100 gives 33 * 3 = 99, which rounds
            // down and so never reads past the pixels.
            WriteCustom<GfxCommand::CreateArrayTextureWithData>(
                {seed, pixels.data(), size / 3, 2, 2, 3, GfxTextureFormat(4), 1});
            // Count times stride is the byte size here, so 2049 becomes 512 * 4 = 2048.
            WriteCustom<GfxCommand::NewComputeBuffer>({seed, size / 4, 4u, pixels.data(), 2u});
            WriteCustom<GfxCommand::NewComputeProgram>(
                {reinterpret_cast<ThreadedComputeProgram*>(uintptr_t(0x2300)), {pixels.data(), size}});
            // Twelve bytes a vertex and half as many indices at two bytes each, both read from the
            // same pixels. For 100 bytes that is 8 vertices (96 bytes) and 4 indices (8 bytes);
            // sizes 0 and 3 give a chunk with neither.
            const uint32_t vertices = size / 12;
            WriteCustom<GfxCommand::DynamicVBOChunk>(
                {12, vertices, vertices / 2, 0, {nullptr, nullptr, int32_t(seed), 3}, pixels.data(), pixels.data()});
        }
        // The caller keeps the pixels: only their address travels.
        static const uint8_t kKept[16] = {1, 2, 3};
        // The array is static because the reading thread may use the address after this function
        // has returned.
        WriteCustom<GfxCommand::CreateTexture2DWithData>({seed, kKept, 16, 2, 2, GfxTextureFormat(4), 1, GfxTextureUploadFlags::Always});
        // A tile without pixels carries none and is read as null.
        WriteCustom<GfxCommand::UpdateSparseTextureTile>({seed, 3, 4, 1, nullptr, 0});
        const VertexStreamSource streams[2] = {{reinterpret_cast<GfxBuffer*>(uintptr_t(0x6000)), 24, 0},
                                               {reinterpret_cast<GfxBuffer*>(uintptr_t(0x6100)), 8, 0}};
        const DrawBuffersRange ranges[1] = {{0, 0, 36, 0, 0, 24, 1, 0}};
        WriteCustom<GfxCommand::DrawFromBuffers>({reinterpret_cast<GfxBuffer*>(uintptr_t(0x6200)), streams, 2, ranges, 1,
                                                  reinterpret_cast<VertexDeclaration*>(uintptr_t(0x6300)), input});
        GeometryJobInstruction jobs[2] = {};
        std::memset(jobs, int(seed & 0x7F), sizeof(jobs));
        WriteCustom<GfxCommand::ScheduleGeometryJobs>({reinterpret_cast<JobFunc>(uintptr_t(0x6400)), jobs, 2u});
        const DynamicVBODrawParams params = {12, 0, 4, 0, 6};
        WriteCustom<GfxCommand::DynamicVBODraw>({{}, 3, nullptr, {nullptr, nullptr, 5, 6}, 1, &params});
        WriteCustom<GfxCommand::PresentFrame>({1, 0, {0, 0}, int32_t(seed)});
    }

private:
    GfxCommandWriter& m_Writer;
    LoggingGfxDevice& m_Reference;
    // Shared by both write methods, so the values go on changing through the whole pass.
    Pattern m_Pattern;
    // Handed over only for commands that return something. It must stay valid until the reading
    // thread has executed them.
    void* m_Results;
};

// Reads and executes commands until Quit, as the render thread does; counts the commands whose
// flags the switch answered differently from the table's entry.
void ReadUntilQuit(CommandStreamBuffer& stream, LoggingGfxDevice& device, int32_t& unread, int32_t& wrongFlags)
{
    GfxCommandReader reader(stream);
    LogHandler handler{device};
    for (;;)
    {
        const int32_t id = reader.ReadCommandId();
        if (id == int32_t(GfxCommand::Quit))
            break;
        // Looked up before the command runs, since the comparison of flags below needs the entry.
        // An id without one takes the negative result and leaves the loop before info is used.
        const GfxCommandInfo* info = FindGfxCommandInfo(id);
        const int32_t flags = info != nullptr ? RunGfxCommand(reader, id, handler) : kGfxCommandUnassigned;
        if (flags < 0)
        {
            // Reading cannot go on after this: the length of an unknown command's arguments is not
            // known, so the next id could not be found.
            ++unread;
            break;
        }
        if (uint32_t(flags) != info->flags)
            ++wrongFlags;
        // Takes the flags the switch returned, so the stream is treated according to what was
        // really run.
        reader.EndCommand(uint32_t(flags));
    }
    reader.EndCommand(kGfxCommandPublishRead);
}

// Each table entry becomes +1 or +0, so the constant below reads 0 +1 +0 +1 and so on, and is the
// number of Args commands.
#define GFX_COMMAND(id, name, target, flags, payload) +GFX_COMMAND_CAT(GFX_COUNT_, GFX_COMMAND_KIND(payload))
#define GFX_COUNT_Args 1
#define GFX_COUNT_Data 0
#define GFX_COUNT_Array 0
#define GFX_COUNT_Record 0
#define GFX_COUNT_Custom 0
#define GFX_COUNT_None 0
const size_t kArgumentCommands = 0
#include "Runtime/GfxDevice/threaded/GfxCommandTable.inc"
    ;
#undef GFX_COUNT_None
#undef GFX_COUNT_Custom
#undef GFX_COUNT_Record
#undef GFX_COUNT_Array
#undef GFX_COUNT_Data
#undef GFX_COUNT_Args
#undef GFX_COMMAND

struct RingCase
{
    uint32_t ringSize;
    int32_t passes;
    std::vector<uint32_t> dataSizes;
};

TEST(GfxCommandStream, EveryCommandArrivesThroughTheRingAsTheDirectCallsMadeIt)
{
    // Half of the second ring is 4 MiB, so its last two sizes are again exactly half and one byte
    // more.
    const RingCase cases[] = {
        // Wraps hundreds of times; bulk data inline, exactly half the ring, chunked past it.
        {4096, 24, {0, 3, 100, 2048, 2049, 9000}},
        {8u << 20, 3, {5, 4096, 70000, 4u << 20, (4u << 20) + 1}},
    };
    for (const RingCase& ring : cases)
    {
        CommandStreamBuffer stream;
        // Checked before the thread starts: a failed ASSERT returns from the test, and destroying
        // a thread that is still joinable ends the process.
        ASSERT_TRUE(stream.Allocate(CommandStreamBuffer::kModeThreaded, ring.ringSize));
        stream.SetSpinCount(50);
        LoggingGfxDevice reference;
        LoggingGfxDevice replayed;
        // Both counters are written by the reading thread and looked at only after the join, so
        // they need not be atomic.
        int32_t unread = 0;
        int32_t wrongFlags = 0;
        // Has to run beside the writer, because the passes write far more than the small ring
        // holds and the writer needs the space that reading gives back.
        std::thread renderThread([&] { ReadUntilQuit(stream, replayed, unread, wrongFlags); });
        GfxCommandWriter writer(stream);
        // Declared outside the loop over the passes, so the reading thread can still store an
        // answer in it up to the join.
        alignas(16) uint8_t results[64];
        for (int32_t pass = 0; pass < ring.passes; ++pass)
        {
            CommandPass commands(writer, reference, uint32_t(pass) * 1000, results);
            commands.WriteEveryArgumentCommand();
            commands.WriteCustomCommands(ring.dataSizes);
        }
        GfxCommandCodec<GfxCommand::Quit>::Arguments quit{};
        // No PublishWrites follows, so writing Quit must itself make it visible to the reader;
        // otherwise the join would never return.
        WriteGfxCommand<GfxCommand::Quit>(writer, quit);
        renderThread.join();

        EXPECT_EQ(0, unread) << ring.ringSize;
        EXPECT_EQ(0, wrongFlags) << ring.ringSize;
        // The sizes must agree before the loop, which indexes both logs by the length of one.
        ASSERT_EQ(reference.log.size(), replayed.log.size()) << ring.ringSize;
        for (size_t i = 0; i < reference.log.size(); ++i)
            ASSERT_EQ(reference.log[i], replayed.log[i]) << "call " << i << " through a ring of " << ring.ringSize;
        // Strictly more than the Args commands alone, so two logs that are equal but lack the
        // other commands do not pass.
        EXPECT_GT(reference.log.size(), kArgumentCommands * size_t(ring.passes));
    }
}

// Offsets of what one single-threaded writer placed, seen through the reader's in-place items.
class RingLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Stream.Allocate(CommandStreamBuffer::kModeThreaded, 4096));
        m_Base = static_cast<const uint8_t*>(m_Stream.GetBuffer());
    }
    // Meaningful only for pointers into the ring. An item that was copied out elsewhere has no
    // offset.
    uint32_t OffsetOf(const void* p) const { return uint32_t(static_cast<const uint8_t*>(p) - m_Base); }

    CommandStreamBuffer m_Stream;
    const uint8_t* m_Base = nullptr;
};

TEST_F(RingLayout, APointerAfterAnOddNumberOfWordsIsPaddedOnBothSides)
{
    GfxCommandWriter writer(m_Stream);
    // The id takes bytes 0 to 3, the 7 is widened to a whole word in bytes 4 to 7, and the pointer
    // follows at 8, a multiple of its own size.
    writer.Word(int32_t(10005));
    writer.Word(uint8_t(7));
    writer.Wide(reinterpret_cast<void*>(uintptr_t(0xABCDEF)));
    // Makes the items visible to the reader. Both ends run on this thread, so a read before it
    // would wait for something that cannot come.
    m_Stream.PublishWrites();

    GfxCommandReader reader(m_Stream);
    int32_t id = 0;
    uint32_t small = 0;
    const void* pointer = nullptr;
    reader.Word(id);
    reader.Word(small);
    const void* wide = nullptr;
    // Returns the place inside the ring instead of a copy, which is what lets the test ask for its
    // offset.
    reader.InPlace(wide, 8, 8);
    std::memcpy(&pointer, wide, 8);
    EXPECT_EQ(10005, id);
    EXPECT_EQ(7u, small);
    EXPECT_EQ(8u, OffsetOf(wide));
    EXPECT_EQ(reinterpret_cast<void*>(uintptr_t(0xABCDEF)), pointer);
    EXPECT_EQ(0u, std::memcmp(m_Base + 4, "\x07\0\0\0", 4));
}

TEST_F(RingLayout, AnItemThatWouldPassTheEndStartsAtOffsetZero)
{
    GfxCommandWriter writer(m_Stream);
    GfxCommandReader reader(m_Stream);
    std::vector<uint8_t> filler(4050, 0x5A);
    const void* source = filler.data();
    // Takes 4052 bytes once rounded up to whole words, which leaves 44 at the end: too few for the
    // 64 of the matrix.
    writer.InPlace(source, 4050, 4);
    m_Stream.PublishWrites();
    const void* read = nullptr;
    reader.InPlace(read, 4050, 4);
    // Gives the space of the filler back. Without it the writer would wait at offset zero for a
    // reader that runs on this same thread.
    reader.EndCommand(kGfxCommandPublishRead);

    const Matrix4x4f matrix = Matrix4x4f::identity;
    writer.Block(&matrix, sizeof(matrix), 4);
    m_Stream.PublishWrites();
    const void* block = nullptr;
    // The reader works out the wrap for itself from size and alignment, so it has to ask with the
    // values the writer used.
    reader.InPlace(block, sizeof(matrix), 4);
    EXPECT_EQ(0u, OffsetOf(block));
    EXPECT_EQ(0, std::memcmp(block, &matrix, sizeof(matrix)));
}

TEST_F(RingLayout, LabelsAndEmptyChunkedDataTakeTheirFixedSizes)
{
    GfxCommandWriter writer(m_Stream);
    const char* empty = "";
    writer.String(empty);
    const void* none = nullptr;
    writer.Chunked(none, 0);
    const char* label = "abcde";
    writer.String(label);
    m_Stream.PublishWrites();
    // length 1, terminator and padding; length 0 of the chunked data; length 6 and 8 bytes.
    const uint32_t expected[] = {1, 0, 0, 6, 0x64636261, 0x65};
    // 0x64636261 is "abcd" with the lowest byte first, and 0x65 is "e" followed by the terminator
    // and two bytes of padding.
    ASSERT_EQ(0, std::memcmp(m_Base, expected, sizeof(expected)));

    GfxCommandReader reader(m_Stream);
    const char* readEmpty = nullptr;
    const void* readNone = nullptr;
    const char* readLabel = nullptr;
    reader.String(readEmpty);
    reader.Chunked(readNone, 0);
    reader.String(readLabel);
    EXPECT_STREQ("", readEmpty);
    EXPECT_STREQ("abcde", readLabel);
    EXPECT_FALSE(reader.Failed());
}

TEST_F(RingLayout, InlineAndReservedItemsOfEveryLengthEndInZeroPadding)
{
    // Over a ring whose bytes are all set, so that a padding byte left unwritten shows.
    std::memset(m_Stream.GetBuffer(), 0xEE, 4096);
    GfxCommandWriter writer(m_Stream);
    const uint8_t data[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<uint8_t> expected;
    // Lengths 0 to 9 meet each remainder of a division by 4 at least twice.
    for (uint32_t size = 0; size <= 9; ++size)
    {
        const void* source = data;
        writer.Inline(source, size);
        // Hands out room in the ring for the caller to fill. The copy below writes only size
        // bytes, so the padding behind them has to come from Reserve itself.
        uint8_t* reserved = writer.Reserve(size);
        ASSERT_NE(nullptr, reserved);
        std::memcpy(reserved, data, size);
        for (int item = 0; item < 2; ++item)
        {
            expected.insert(expected.end(), data, data + size);
            // A length of 5 rounds up to 8 and adds three zeros; 4 and 8 add none.
            expected.resize(expected.size() + (GfxCommandRoundUp4(size) - size), 0);
        }
    }
    // Compares the ring's memory directly, so nothing needs to be published. The 20 items take 120
    // bytes and stay clear of the wrap.
    ASSERT_EQ(0, std::memcmp(m_Base, expected.data(), expected.size()));
}

TEST_F(RingLayout, BulkDataOfHalfTheRingGoesInlineAndOneByteMoreChunked)
{
    GfxCommandWriter writer(m_Stream);
    GfxCommandReader reader(m_Stream);
    for (uint32_t size : {2048u, 2049u})
    {
        const std::vector<uint8_t> bytes = MakeBytes(size, size);
        const void* source = bytes.data();
        const void* read = nullptr;
        // Reads on a second thread, so that a writer which has to wait for room while sending
        // chunks finds somebody taking them out.
        std::thread consumer([&] { reader.Data(read, size, false); });
        writer.Data(source, size, false);
        m_Stream.PublishWrites();
        consumer.join();
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(0, std::memcmp(read, bytes.data(), size));
        // Inline data is read where it lies, so its pointer falls inside the ring. Chunked data
        // arrives in pieces and has to be put together somewhere else.
        const bool inRing = read >= m_Stream.GetBuffer() && read < m_Base + 4096;
        EXPECT_EQ(size == 2048u, inRing) << size;
        // Comes after the comparison, because it lets the writer reuse the space that the read
        // pointer may still point into.
        reader.EndCommand(kGfxCommandPublishRead);
    }
}

TEST(GfxCommandStream, ACommandThatCouldNeverFitIsRefusedBeforeItsIdIsWritten)
{
    CommandStreamBuffer stream;
    ASSERT_TRUE(stream.Allocate(CommandStreamBuffer::kModeThreaded, 4096));
    GfxCommandWriter writer(stream);
    std::vector<GfxTextureBinding> bindings(200);
    GfxCommandCodec<GfxCommand::BindTexture>::Arguments tooMany{ShaderStage(0), 200, bindings.data()};
    GfxCommandCodec<GfxCommand::BindTexture>::Arguments few{ShaderStage(0), 2, bindings.data()};
    {
        // Lives in a scope of its own, so it records the messages of the refused write only.
        LogRecorderForTests log;
        EXPECT_FALSE(WriteGfxCommand<GfxCommand::BindTexture>(writer, tooMany));
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ(kLogTypeError, log.entries[0].type);
        EXPECT_NE(std::string::npos, log.entries[0].message.find("command 10032"));
    }
    // A refusal leaves the writer usable: a command that fits is accepted right after it.
    EXPECT_TRUE(WriteGfxCommand<GfxCommand::BindTexture>(writer, few));
    stream.PublishWrites();
    GfxCommandReader reader(stream);
    EXPECT_EQ(int32_t(GfxCommand::BindTexture), reader.ReadCommandId());
}

// A payload kind names the call's parameters by name; a number stands for itself.
static_assert(gfxcommand::ParameterIndex("(stage, count, bindings)", "bindings") == 2);
static_assert(gfxcommand::ParameterIndex("(stage, count, bindings)", "count") == 1);
// Only whole names match; being the beginning of "bindings" is not enough.
static_assert(gfxcommand::ParameterIndex("(stage, count, bindings)", "bind") == -1);
static_assert(gfxcommand::ParameterIndex("()", "count") == -1);
static_assert(gfxcommand::ParameterListOf("(id, data, sliceSize, layers)", "sliceSize, layers").indexes[1] == 3);
// An entry that is a number keeps its value in numbers and has -1 as its index, which marks it as
// no parameter.
static_assert(gfxcommand::ParameterListOf("(flags, color, depth)", "4, color").numbers[0] == 4);
static_assert(gfxcommand::ParameterListOf("(flags, color, depth)", "4, color").indexes[0] == -1);

// The arguments one command arrives with, written and read on this thread.
template <GfxCommand C>
struct Arrival
{
    typename GfxCommandCodec<C>::Arguments arguments{};
    int32_t runs = 0;
    template <GfxCommand D, class A>
    void Run(A& read, void*)
    {
        // Run is instantiated for every command the reader knows, and their argument types differ,
        // so the assignment may be compiled for C alone.
        if constexpr (D == C)
        {
            arguments = read;
            ++runs;
        }
    }
};
// Sends each command through a ring of its own and keeps the rings, since what arrives points
// into the ring it was read from.
class Rings
{
public:
    // Writes and reads one command on the calling thread. Pointers in the returned arguments stay
    // good only as long as this object, which owns the ring.
    template <GfxCommand C>
    typename GfxCommandCodec<C>::Arguments Send(typename GfxCommandCodec<C>::Arguments arguments)
    {
        // Each stream sits in its own heap block, so growing the vector moves the owning pointers
        // and leaves the streams, and what points into them, in place.
        CommandStreamBuffer& stream = *m_Streams.emplace_back(std::make_unique<CommandStreamBuffer>());
        EXPECT_TRUE(stream.Allocate(CommandStreamBuffer::kModeThreaded, 1u << 16));
        GfxCommandWriter writer(stream);
        EXPECT_TRUE(WriteGfxCommand<C>(writer, arguments));
        stream.PublishWrites();
        GfxCommandReader reader(stream);
        Arrival<C> arrival;
        // The id is read while the call's arguments are evaluated, so the reader already stands at
        // the command's own arguments when ReadGfxCommand starts.
        EXPECT_TRUE(ReadGfxCommand(reader, reader.ReadCommandId(), arrival));
        EXPECT_EQ(1, arrival.runs);
        return arrival.arguments;
    }

private:
    std::vector<std::unique_ptr<CommandStreamBuffer>> m_Streams;
};

TEST(GfxCommandStream, ArraysWithoutElementsAndBytesPastThirtyTwoBitsArriveAsNone)
{
    Rings rings;
    const GfxTextureBinding bindings[2] = {{0, 1, 2}, {1, 2, 3}};
    // Elements missing for their count, or a negative count: no elements and a count of 0.
    for (auto [pointer, count] : {std::pair<const GfxTextureBinding*, int32_t>{nullptr, 3}, {bindings, -2}, {bindings, 0}})
    {
        auto [stage, readCount, readBindings] = rings.Send<GfxCommand::BindTexture>({ShaderStage(1), count, pointer});
        EXPECT_EQ(ShaderStage(1), stage);
        EXPECT_EQ(0, readCount) << count;
        EXPECT_EQ(nullptr, readBindings) << count;
    }
    auto [stage, count, read] = rings.Send<GfxCommand::BindTexture>({ShaderStage(2), 2, bindings});
    ASSERT_EQ(2, count);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, std::memcmp(bindings, read, sizeof(bindings)));
    // Equal content at another address shows that the elements were copied and that the caller's
    // array is not what arrives.
    EXPECT_NE(static_cast<const void*>(bindings), static_cast<const void*>(read));

    // A size that is the product of parameters: past 32 bits it carries no bytes.
    static const uint8_t kPixels[64] = {7};
    // 0x10000 * 0x10000 is 2^32, which would be 0 in 32 bits. The source has just 64 bytes, so the
    // product must be noticed before anything is copied.
    auto slices = rings.Send<GfxCommand::CreateArrayTextureWithData>(
        {TextureID(12), kPixels, 0x10000u, 4, 4, 0x10000, GfxTextureFormat(4), 1});
    EXPECT_EQ(nullptr, std::get<1>(slices));
    // Only the data is dropped; the layer count arrives unchanged.
    EXPECT_EQ(0x10000, std::get<5>(slices));
    // The low 32 bits of this product are 1, so a size cut to 32 bits would pass for one byte of
    // data where null is expected.
    auto buffer = rings.Send<GfxCommand::NewComputeBuffer>({5u, 0xFFFFFFFFu, 0xFFFFFFFFu, kPixels, 1u});
    EXPECT_EQ(nullptr, std::get<3>(buffer));
    // 16 * 4 is 64, exactly the size of the source, and arrives whole.
    auto small = rings.Send<GfxCommand::NewComputeBuffer>({5u, 16u, 4u, kPixels, 1u});
    ASSERT_NE(nullptr, std::get<3>(small));
    EXPECT_EQ(0, std::memcmp(kPixels, std::get<3>(small), 64));
}

// The engine log of a dying process, where the death test reads it.
void CopyLogToStandardError(const void*, const char* message, const char*, LogType, bool)
{
    // googletest matches the expected text of a death test against the standard error of the dying
    // process, so the message has to be written there.
    std::fprintf(stderr, "%s\n", message);
}

// Runs nothing: an id outside the table must not reach a handler.
struct NoCommandHandler
{
    template <GfxCommand C, class Arguments>
    void Run(Arguments&, void*)
    {
        ADD_FAILURE() << "an unassigned id ran command " << int32_t(C);
    }
};

// googletest runs suites whose names end in DeathTest before the others, so the process is split
// off before the tests above start their threads.
TEST(GfxCommandStreamDeathTest, AnIdOutsideTheTableStopsTheProcessWithTheFatalMessage)
{
    uint32_t count = 0;
    const GfxCommandInfo* infos = GetGfxCommandInfos(count);
    EXPECT_EQ(10001, infos[0].id);
    EXPECT_EQ(10176, infos[count - 1].id);
    // Never allocated, so the id must be turned down before anything is read from the stream.
    CommandStreamBuffer empty;
    GfxCommandReader reader(empty);
    NoCommandHandler handler;
    // Gaps between the first and the last id, the number right after the last, and zero.
    for (int32_t unassigned : {10002, 10112, 10130, 10168, 10177, 0})
    {
        EXPECT_EQ(nullptr, FindGfxCommandInfo(unassigned)) << unassigned;
        EXPECT_EQ(kGfxCommandUnassigned, RunGfxCommand(reader, unassigned, handler)) << unassigned;
    }
    // The statement runs in a child process, so the callback it registers does not stay behind in
    // this one. The backslashes make the brackets of the message literal in the pattern.
    EXPECT_DEATH(
        {
            RegisterLogMessageCallback(&CopyLogToStandardError, nullptr);
            AbortOnUnhandledGfxCommand(10002, 10004);
        }, "Gfx command not handled: 10002 \\(Last command: 10004\\)");
}
}
