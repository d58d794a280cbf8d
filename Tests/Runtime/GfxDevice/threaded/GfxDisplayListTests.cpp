// Display lists recorded through the device client, with and without a render thread: a list's
// values, written by the binding call from a parameter set and sheets, are patched from each
// call's sheet where they came from a sheet or a built-in (a missing value replays zeros, a
// missing matrix identity, a short array its first elements), a recording with a command a replay
// must not repeat (or a binding whose texture was missing) is played once and given up, a list recorded without programs leaves the stage
// flags alone, built-ins come from the client, dynamic geometry is filled and drawn by every call,
// lists call lists four deep and no deeper, and a call of a list without patch entries carries no
// value blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDisplayList.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/GfxDevice/threaded/LoggingGfxDevice.h"

namespace
{
// Keeps the stage-0 values of every program binding it is given.
class ValuesGfxDevice : public LoggingGfxDevice
{
public:
    std::vector<std::vector<uint8_t>> values;
    void SetShadersMainThread(const GpuProgramStageBindings& bindings) override
    {
        LoggingGfxDevice::SetShadersMainThread(bindings);
        const uint8_t* bytes = bindings.parameterBuffers[0];
        values.emplace_back(bytes, bytes + bindings.parameterSizes[0]);
    }
    size_t Count(const std::string& call) const
    {
        size_t count = 0;
        for (const std::string& line : log)
            count += line.rfind(call, 0) == 0 ? 1 : 0;
        return count;
    }
};

struct CurrentClientDeleter
{
    void operator()(GfxDeviceClient* client) const
    {
        InstallGfxDevice(nullptr);
        VORNA_DELETE(client, kMemGfxDevice);
    }
};
using CurrentClientPointer = std::unique_ptr<GfxDeviceClient, CurrentClientDeleter>;

CurrentClientPointer MakeCurrentClient(GfxDevice* real, bool threaded)
{
    GfxDeviceClient* client =
        static_cast<GfxDeviceClient*>(CreateGfxDeviceClient(real->GetRenderer(), threaded ? kGfxCreateThreaded : 0u, real));
    InstallGfxDevice(client);
    return CurrentClientPointer(client);
}

enum : int32_t
{
    kVectorId = 302,
    kBufferId = 305,
};
GpuProgram* const kProgram = reinterpret_cast<GpuProgram*>(uintptr_t(0x7000));

// A program's parameters: a float, two vectors, a matrix, a texture binding and a buffer handle,
// each read by name from the sheets.
struct ListProgram
{
    const int32_t floatId = InternShaderPropertyName("_ListFloat");
    const int32_t vectorId = InternShaderPropertyName("_ListVector");
    const int32_t matrixId = InternShaderPropertyName("_ListMatrix");
    const int32_t textureId = InternShaderPropertyName("_ListTexture");
    const int32_t bufferId = InternShaderPropertyName("_ListBuffer");
    ProgramParameterSet set;

    ListProgram()
    {
        set.AddValueParam("_ListFloat", 0, 0, kShaderParamFloat, 1, -1, nullptr);
        set.AddValueParam("_ListVector", 1, 2, kShaderParamFloat, 4, -1, nullptr);
        set.AddMatrixParam("_ListMatrix", 2, 0, kShaderParamFloat, 4, 4, -1, nullptr);
        set.AddTextureParam("_ListTexture", 3, 5, kTexDim2D, nullptr);
        set.AddBufferParam("_ListBuffer", 6, nullptr, 0, 0);
        set.MakeReady();
    }
};

// Binds the program through the client, its values written from an empty local sheet and
// `global` (null: an empty one).
void BindProgram(GfxDeviceClient& client, const ProgramParameterSet& set, const ShaderPropertySheet* global)
{
    ShaderPropertySheet empty(kMemTempAlloc);
    const ShaderPropertySheetReader local(empty);
    const ShaderPropertySheetReader globals(global != nullptr ? *global : empty);
    GpuProgramStageParameters stages{{kProgram}, {&set}, &local, &globals};
    client.SetShadersWithParameters(stages);
}

// What a device bound directly with `global`'s values writes.
std::vector<uint8_t> DirectValues(const ProgramParameterSet& set, const ShaderPropertySheet& global,
                                  const BuiltinShaderParamValues& builtins)
{
    const ShaderPropertySheetReader reader(global);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ApplyGpuProgramParameters(set, nullptr, &reader, builtins, bytes, 0, nullptr, nullptr);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A replay without the texture binds none: the binding (before the buffer's index and handle
// and the end word) is all zero.
std::vector<uint8_t> WithoutTexture(std::vector<uint8_t> bytes)
{
    std::memset(&bytes[bytes.size() - 24], 0, 12);
    return bytes;
}

Matrix4x4f Scaled(float s)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = s;
    m.Get(1, 1) = s;
    return m;
}

class GfxDisplayListTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(GfxDisplayListTest, EachCallPatchesTheValuesOfItsSheetAndMissingOnesReplayZerosOrIdentity)
{
    ValuesGfxDevice* real = VORNA_NEW(ValuesGfxDevice, kMemGfxDevice)();
    CurrentClientPointer client = MakeCurrentClient(real, GetParam());
    const ListProgram program;
    ShaderPropertySheet first(kMemTempAlloc);
    first.SetFloat(program.floatId, 2.5f);
    first.SetVector(program.vectorId, Vector4f(1, 2, 3, 4));
    first.SetMatrix(program.matrixId, Scaled(3));
    first.SetTextureId(program.textureId, 77, kTexDim2D);
    first.SetBuffer(program.bufferId, 9);
    // The second sheet's vector array is short, its matrix, texture and buffer are missing.
    ShaderPropertySheet second(kMemTempAlloc);
    second.SetFloat(program.floatId, -1.0f);
    second.SetVector(program.vectorId, Vector4f(5, 6, 7, 8));
    ShaderPropertySheet secondAsReplayed(kMemTempAlloc);
    secondAsReplayed.SetFloat(program.floatId, -1.0f);
    secondAsReplayed.SetVector(program.vectorId, Vector4f(5, 6, 7, 8));
    secondAsReplayed.SetMatrix(program.matrixId, Matrix4x4f::identity);
    ShaderPropertySheet noneAsReplayed(kMemTempAlloc);
    noneAsReplayed.SetMatrix(program.matrixId, Matrix4x4f::identity);

    // Outside a recording the values go to the device as a direct binding writes them.
    BindProgram(*client, program.set, &first);
    ASSERT_TRUE(client->StartDisplayList());
    EXPECT_TRUE(client->IsRecordingDisplayList());
    // Recorded with the values of the time; the replays look every value up by name.
    BindProgram(*client, program.set, &first);
    client->SetSRGBWrite(true);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client->FinishDisplayList(&list, &first));
    ASSERT_NE(nullptr, list);
    EXPECT_FALSE(client->IsRecordingDisplayList());
    list->Call(&second);
    list->Call(nullptr);
    client->FinishCommands();

    const BuiltinShaderParamValues& builtins = client->GetBuiltinParamValues();
    const std::vector<uint8_t> direct = DirectValues(program.set, first, builtins);
    ASSERT_EQ(4u, real->values.size());
    EXPECT_EQ(direct, real->values[0]);
    EXPECT_EQ(direct, real->values[1]);
    EXPECT_EQ(WithoutTexture(DirectValues(program.set, secondAsReplayed, builtins)), real->values[2]);
    EXPECT_EQ(WithoutTexture(DirectValues(program.set, noneAsReplayed, builtins)), real->values[3]);
    EXPECT_EQ(3u, real->Count("SetSRGBWrite"));
    list->Release(kMemGfxDevice);
}

TEST_P(GfxDisplayListTest, BuiltInValuesAreTakenFromTheClientsBuiltIns)
{
    ValuesGfxDevice* real = VORNA_NEW(ValuesGfxDevice, kMemGfxDevice)();
    CurrentClientPointer client = MakeCurrentClient(real, GetParam());
    ProgramParameterSet set;
    set.AddValueParam("_Time", 0, 0, kShaderParamFloat, 4, -1, nullptr);
    set.MakeReady();
    const uint32_t index = uint32_t(InternShaderPropertyName("_Time")) & 0x3FFFFFFFu;
    ASSERT_TRUE(client->StartDisplayList());
    BindProgram(*client, set, nullptr);
    GfxDisplayList* list = nullptr;
    client->GetBuiltinParamValues().vectors[index] = BuiltinVector4{1, 2, 3, 4};
    ASSERT_TRUE(client->FinishDisplayList(&list, nullptr));
    client->GetBuiltinParamValues().vectors[index] = BuiltinVector4{5, 6, 7, 8};
    list->Call(nullptr);
    client->FinishCommands();
    ASSERT_EQ(2u, real->values.size());
    // The value follows its header word.
    const float firstValues[4] = {1, 2, 3, 4}, secondValues[4] = {5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(real->values[0].data() + 4, firstValues, 16));
    EXPECT_EQ(0, std::memcmp(real->values[1].data() + 4, secondValues, 16));
    list->Release(kMemGfxDevice);
}

// Recordings a replay must not repeat: one that creates a texture, and one that binds a program
// whose texture its sheet lacks (that binding has no patch entry a call could fill).
TEST_P(GfxDisplayListTest, ARecordingAReplayMustNotRepeatRunsOnceAndIsGivenUp)
{
    const ListProgram program;
    ShaderPropertySheet withoutTexture(kMemTempAlloc);
    withoutTexture.SetFloat(program.floatId, 1.0f);
    struct Case
    {
        const char* name;
        const char* call;
        std::function<void(GfxDeviceClient&)> record;
    };
    const uint8_t pixels[16] = {1, 2, 3, 4};
    const Case cases[] = {
        {"a texture created", "CreateTexture2DWithData",
         [&](GfxDeviceClient& client) {
             client.CreateTexture2DWithData(5, pixels, sizeof(pixels), 2, 2, GfxTextureFormat(4), 1,
                                            GfxTextureUploadFlags::None);
         }},
        {"a texture missing", "SetShadersMainThread",
         [&](GfxDeviceClient& client) { BindProgram(client, program.set, &withoutTexture); }},
    };
    for (const Case& c : cases)
    {
        ValuesGfxDevice* real = VORNA_NEW(ValuesGfxDevice, kMemGfxDevice)();
        CurrentClientPointer client = MakeCurrentClient(real, GetParam());
        ASSERT_TRUE(client->StartDisplayList());
        client->SetSRGBWrite(true);
        c.record(*client);
        GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(uintptr_t(1));
        EXPECT_FALSE(client->FinishDisplayList(&list, nullptr)) << c.name;
        EXPECT_EQ(nullptr, list) << c.name;
        client->FinishCommands();
        EXPECT_EQ(1u, real->Count("SetSRGBWrite")) << c.name;
        EXPECT_EQ(1u, real->Count(c.call)) << c.name;
        // The client records again after a given-up list.
        ASSERT_TRUE(client->StartDisplayList());
        client->SetSRGBWrite(false);
        ASSERT_TRUE(client->FinishDisplayList(&list, nullptr)) << c.name;
        ASSERT_NE(nullptr, list);
        list->Release(kMemGfxDevice);
    }
}

TEST_P(GfxDisplayListTest, AListWithoutProgramsLeavesTheStageFlagsAndOneWithProgramsSetsThem)
{
    ValuesGfxDevice* real = VORNA_NEW(ValuesGfxDevice, kMemGfxDevice)();
    CurrentClientPointer client = MakeCurrentClient(real, GetParam());
    std::vector<uint8_t> values(8, 0);
    client->SetShadersMainThread(GpuProgramStageBindings{{kProgram}, {values.data()}, {8}, {}});
    EXPECT_TRUE(client->HasProgramAtStage(ShaderStage(0)));

    ASSERT_TRUE(client->StartDisplayList());
    client->SetSRGBWrite(true);
    GfxDisplayList* plain = nullptr;
    ASSERT_TRUE(client->FinishDisplayList(&plain, nullptr));
    plain->Call(nullptr);
    EXPECT_TRUE(client->HasProgramAtStage(ShaderStage(0)));

    // A recording that binds no program at stage 0 clears it when called; the recording itself
    // leaves the main state as it was.
    ASSERT_TRUE(client->StartDisplayList());
    GpuProgramStageBindings bindings{};
    client->SetShadersMainThread(bindings);
    client->SetDeviceFlag(8);
    GfxDisplayList* cleared = nullptr;
    ASSERT_TRUE(client->FinishDisplayList(&cleared, nullptr));
    client->SetShadersMainThread(GpuProgramStageBindings{{kProgram}, {values.data()}, {8}, {}});
    EXPECT_TRUE(client->HasProgramAtStage(ShaderStage(0)));
    cleared->Call(nullptr);
    EXPECT_FALSE(client->HasProgramAtStage(ShaderStage(0)));
    client->FinishCommands();
    plain->Release(kMemGfxDevice);
    cleared->Release(kMemGfxDevice);
}

TEST_P(GfxDisplayListTest, ListsCallListsFourDeepAndADeeperCallIsLeftOutWithAnError)
{
    ValuesGfxDevice* real = VORNA_NEW(ValuesGfxDevice, kMemGfxDevice)();
    CurrentClientPointer client = MakeCurrentClient(real, GetParam());
    // lists[0] sends event 0; each next list calls the one before, then sends its own.
    std::vector<GfxDisplayList*> lists;
    for (int32_t level = 0; level < 5; ++level)
    {
        ASSERT_TRUE(client->StartDisplayList());
        if (level > 0)
            lists.back()->Call(nullptr);
        client->SendPluginDeviceEvent(level);
        GfxDisplayList* list = nullptr;
        ASSERT_TRUE(client->FinishDisplayList(&list, nullptr));
        lists.push_back(list);
    }
    // Playing lists[4] once as it was finished went one level too deep: that error is logged
    // before the recorder below.
    client->FinishCommands();
    real->log.clear();
    lists[3]->Call(nullptr);
    client->FinishCommands();
    EXPECT_EQ((std::vector<std::string>{"SendPluginDeviceEvent 0", "SendPluginDeviceEvent 1", "SendPluginDeviceEvent 2",
                                        "SendPluginDeviceEvent 3", "FinishCommands"}),
              real->log);
    real->log.clear();
    LogRecorderForTests log;
    lists[4]->Call(nullptr);
    client->FinishCommands();
    EXPECT_EQ((std::vector<std::string>{"SendPluginDeviceEvent 1", "SendPluginDeviceEvent 2", "SendPluginDeviceEvent 3",
                                        "SendPluginDeviceEvent 4", "FinishCommands"}),
              real->log);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_NE(std::string::npos, log.entries[0].message.find("at most 4 deep"));
    for (GfxDisplayList* list : lists)
        list->Release(kMemGfxDevice);
}

// Keeps the bytes of the buffers each draw reads.
class DrawnBytesDevice : public RecordingGfxDevice
{
public:
    std::vector<std::vector<uint8_t>> drawn;
    void DrawFromBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                         const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                         const VertexInputBindings& bindings) override
    {
        RecordingGfxDevice::DrawFromBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, bindings);
        std::vector<uint8_t> bytes = static_cast<RecordingBuffer*>(indexBuffer)->bytes;
        for (int32_t i = 0; i < streamCount; ++i)
        {
            const std::vector<uint8_t>& stream = static_cast<RecordingBuffer*>(streams[i].buffer)->bytes;
            bytes.insert(bytes.end(), stream.begin(), stream.end());
        }
        drawn.push_back(bytes);
    }
};

// Dynamic geometry recorded in a list: every call fills and draws the chunk again, with the
// recorded bytes (more than one piece of chunked data).
TEST_P(GfxDisplayListTest, ADynamicChunkInAListIsFilledAndDrawnByEveryCall)
{
    std::vector<uint8_t> vertices(12 * 1000);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = uint8_t(i * 5 + 1);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    VertexInputBindings bindings = {};
    bindings.Init();
    auto drawChunk = [&](GfxDevice& device) {
        DynamicVBO& vbo = device.GetDynamicVBO();
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(12, 1000, 6, kPrimitiveTriangles, &chunk));
        std::memcpy(chunk.vertexPointer, vertices.data(), vertices.size());
        std::memcpy(chunk.indexPointer, indices, sizeof(indices));
        vbo.ReleaseChunk(chunk, 1000, 6);
        vbo.DrawChunk(chunk, bindings, 1, nullptr, nullptr, 0);
    };
    DrawnBytesDevice direct;
    for (int32_t i = 0; i < 3; ++i)
        drawChunk(direct);
    DrawnBytesDevice* real = VORNA_NEW(DrawnBytesDevice, kMemGfxDevice)();
    CurrentClientPointer client = MakeCurrentClient(real, GetParam());
    real->ClearCalls();
    ASSERT_TRUE(client->StartDisplayList());
    drawChunk(*client);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client->FinishDisplayList(&list, nullptr));
    // What the recording held in its scratch memory is gone: the calls replay the list's bytes.
    std::fill(vertices.begin(), vertices.end(), uint8_t(0));
    list->Call(nullptr);
    list->Call(nullptr);
    client->FinishCommands();
    ASSERT_EQ(3u, direct.drawn.size());
    EXPECT_EQ(direct.calls, real->calls);
    EXPECT_EQ(direct.drawn, real->drawn);
    list->Release(kMemGfxDevice);
}

INSTANTIATE_TEST_SUITE_P(Client, GfxDisplayListTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Threaded" : "Direct"; });

TEST(GfxDisplayList, ACallCarriesOneValueBlockForEachKindWithEntries)
{
    const bool stages[ThreadedDisplayList::kStageCount] = {};
    GfxDisplayListPatches empty;
    GfxDisplayListPatches some;
    GpuProgramPatchLists patches;
    patches.lists[kPatchVectors].push_back({0, kVectorId, 8, 3, 0, 0});
    patches.lists[kPatchBuffers].push_back({0, kBufferId, 4, 1, 0, 0});
    some.Append(patches, 100);
    EXPECT_EQ(108u, some.lists.lists[kPatchVectors][0].byteOffset);
    EXPECT_EQ(3u, some.totals[kPatchVectors]);
    const uint8_t data[4] = {};
    ThreadedDisplayList* withoutEntries = VORNA_NEW(ThreadedDisplayList, kMemGfxDevice)(data, 4, empty, false, stages, 0);
    ThreadedDisplayList* withEntries = VORNA_NEW(ThreadedDisplayList, kMemGfxDevice)(data, 4, some, false, stages, 0);
    for (ThreadedDisplayList* list : {withoutEntries, withEntries})
    {
        CommandStreamBuffer stream;
        ASSERT_TRUE(stream.Allocate(CommandStreamBuffer::kModeGrowable, 0));
        GfxCommandWriter writer(stream);
        std::vector<uint8_t> values(64, 1);
        GfxCommandPayload_CallDisplayList::Arguments call{list, {nullptr, values.data(), nullptr, nullptr, values.data()}};
        ASSERT_TRUE(WriteGfxCommand<GfxCommand::CallDisplayList>(writer, call));
        // The id, padding and the list's address; then 48 bytes of vectors and 4 of the buffer.
        EXPECT_EQ(list == withoutEntries ? 16u : 16u + 48u + 4u, stream.GetBufferSize());
        stream.Free();
    }
    withoutEntries->Release(kMemGfxDevice);
    withEntries->Release(kMemGfxDevice);
}
} // namespace
