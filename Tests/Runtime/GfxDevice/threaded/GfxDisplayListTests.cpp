// Display lists recorded through the device client, with and without a render thread: a list's
// values that came from a sheet or a built-in are patched from each call's sheet (a missing value
// replays zeros, a missing matrix identity, a short array its first elements), a recording with a
// command a replay must not repeat is played once and given up, a list recorded without programs
// leaves the stage flags alone, built-ins come from the client, lists call lists four deep and
// no deeper, and a call of a list without patch entries carries no value blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDisplayList.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/LogRecorderForTests.h"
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
    kFloatId = 301,
    kVectorId = 302,
    kMatrixId = 303,
    kTextureId = 304,
    kBufferId = 305,
};

// The values of one program: a float, two vectors, a matrix, a texture binding and a buffer
// handle, with their patch entries.
constexpr uint32_t kFloatAt = 0, kVectorAt = 4, kMatrixAt = 36, kTextureAt = 100, kBufferAt = 112, kValueBytes = 116;
GpuProgram* const kProgram = reinterpret_cast<GpuProgram*>(uintptr_t(0x7000));

GpuProgramPatchLists MakePatches()
{
    GpuProgramPatchLists patches;
    patches.lists[kPatchFloats].push_back({0, kFloatId, kFloatAt, 1, 0, 0});
    patches.lists[kPatchVectors].push_back({0, kVectorId, kVectorAt, 2, 0, 0});
    patches.lists[kPatchMatrices].push_back({0, kMatrixId, kMatrixAt, 1, 0, 0});
    patches.lists[kPatchTextures].push_back({0, kTextureId, kTextureAt, 1, 3, 5});
    patches.lists[kPatchBuffers].push_back({0, kBufferId, kBufferAt, 1, 0, 0});
    return patches;
}

// What a replay with `sheet`'s float f, vector v (one element), matrix m (when given), texture t
// and buffer b writes.
std::vector<uint8_t> ExpectedValues(float f, const Vector4f& v, const Matrix4x4f& m, TextureID t, int32_t b,
                                    const std::vector<uint8_t>& recorded)
{
    std::vector<uint8_t> bytes = recorded;
    std::memcpy(&bytes[kFloatAt], &f, 4);
    std::memcpy(&bytes[kVectorAt], &v, 16);
    std::memset(&bytes[kVectorAt + 16], 0, 16);
    std::memcpy(&bytes[kMatrixAt], m.GetPtr(), 64);
    const GfxTextureBinding binding{t != 0 ? 3 : 0, t != 0 ? 5 : 0, t};
    std::memcpy(&bytes[kTextureAt], &binding, 12);
    std::memcpy(&bytes[kBufferAt], &b, 4);
    return bytes;
}

Matrix4x4f Scaled(float s)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = s;
    m.Get(1, 1) = s;
    return m;
}

void RecordProgram(GfxDeviceClient& client, const std::vector<uint8_t>& values, const GpuProgramPatchLists& patches)
{
    GpuProgramStageBindings bindings{};
    bindings.programs[0] = kProgram;
    bindings.parameterBuffers[0] = values.data();
    bindings.parameterSizes[0] = uint32_t(values.size());
    const GpuProgramPatchLists* stagePatches[5] = {&patches, nullptr, nullptr, nullptr, nullptr};
    client.SetShadersMainThreadWithPatches(bindings, stagePatches);
}

class GfxDisplayListTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(GfxDisplayListTest, EachCallPatchesTheValuesOfItsSheetAndMissingOnesReplayZerosOrIdentity)
{
    ValuesGfxDevice* real = VORNA_NEW(ValuesGfxDevice, kMemGfxDevice)();
    CurrentClientPointer client = MakeCurrentClient(real, GetParam());
    const GpuProgramPatchLists patches = MakePatches();
    std::vector<uint8_t> recorded(kValueBytes);
    for (size_t i = 0; i < recorded.size(); ++i)
        recorded[i] = uint8_t(0xA0 + i);

    ShaderPropertySheet first(kMemTempAlloc);
    first.SetFloat(kFloatId, 2.5f);
    first.SetVector(kVectorId, Vector4f(1, 2, 3, 4));
    first.SetMatrix(kMatrixId, Scaled(3));
    first.SetTextureId(kTextureId, 77, kTexDim2D);
    first.SetBuffer(kBufferId, 9);
    ShaderPropertySheet second(kMemTempAlloc);
    second.SetFloat(kFloatId, -1.0f);
    second.SetVector(kVectorId, Vector4f(5, 6, 7, 8));

    ASSERT_TRUE(client->StartDisplayList());
    EXPECT_TRUE(client->IsRecordingDisplayList());
    RecordProgram(*client, recorded, patches);
    client->SetSRGBWrite(true);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client->FinishDisplayList(&list, &first));
    ASSERT_NE(nullptr, list);
    EXPECT_FALSE(client->IsRecordingDisplayList());
    list->Call(&second);
    list->Call(nullptr);
    client->FinishCommands();

    ASSERT_EQ(3u, real->values.size());
    EXPECT_EQ(ExpectedValues(2.5f, Vector4f(1, 2, 3, 4), Scaled(3), 77, 9, recorded), real->values[0]);
    EXPECT_EQ(ExpectedValues(-1.0f, Vector4f(5, 6, 7, 8), Matrix4x4f::identity, 0, 0, recorded), real->values[1]);
    EXPECT_EQ(ExpectedValues(0.0f, Vector4f(0, 0, 0, 0), Matrix4x4f::identity, 0, 0, recorded), real->values[2]);
    EXPECT_EQ(3u, real->Count("SetSRGBWrite"));
    list->Release(kMemGfxDevice);
}

TEST_P(GfxDisplayListTest, BuiltInValuesAreTakenFromTheClientsBuiltIns)
{
    ValuesGfxDevice* real = VORNA_NEW(ValuesGfxDevice, kMemGfxDevice)();
    CurrentClientPointer client = MakeCurrentClient(real, GetParam());
    GpuProgramPatchLists patches;
    const int32_t vectorName = int32_t(kShaderPropBuiltinVectorBit | 4u);
    patches.lists[kPatchVectors].push_back({4, vectorName, 0, 1, 0, 0});
    std::vector<uint8_t> recorded(16, 0xEE);
    ASSERT_TRUE(client->StartDisplayList());
    RecordProgram(*client, recorded, patches);
    GfxDisplayList* list = nullptr;
    client->GetBuiltinParamValues().vectors[4] = BuiltinVector4{1, 2, 3, 4};
    ASSERT_TRUE(client->FinishDisplayList(&list, nullptr));
    client->GetBuiltinParamValues().vectors[4] = BuiltinVector4{5, 6, 7, 8};
    list->Call(nullptr);
    client->FinishCommands();
    ASSERT_EQ(2u, real->values.size());
    const float firstValues[4] = {1, 2, 3, 4}, secondValues[4] = {5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(real->values[0].data(), firstValues, 16));
    EXPECT_EQ(0, std::memcmp(real->values[1].data(), secondValues, 16));
    list->Release(kMemGfxDevice);
}

TEST_P(GfxDisplayListTest, ARecordingThatCreatesATextureRunsOnceAndIsGivenUp)
{
    ValuesGfxDevice* real = VORNA_NEW(ValuesGfxDevice, kMemGfxDevice)();
    CurrentClientPointer client = MakeCurrentClient(real, GetParam());
    const uint8_t pixels[16] = {1, 2, 3, 4};
    ASSERT_TRUE(client->StartDisplayList());
    client->SetSRGBWrite(true);
    client->CreateTexture2DWithData(5, pixels, sizeof(pixels), 2, 2, GfxTextureFormat(4), 1, GfxTextureUploadFlags::None);
    GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(uintptr_t(1));
    EXPECT_FALSE(client->FinishDisplayList(&list, nullptr));
    EXPECT_EQ(nullptr, list);
    client->FinishCommands();
    EXPECT_EQ(1u, real->Count("SetSRGBWrite"));
    EXPECT_EQ(1u, real->Count("CreateTexture2DWithData"));
    // The client records again after a given-up list.
    ASSERT_TRUE(client->StartDisplayList());
    client->SetSRGBWrite(false);
    ASSERT_TRUE(client->FinishDisplayList(&list, nullptr));
    ASSERT_NE(nullptr, list);
    list->Release(kMemGfxDevice);
}

TEST_P(GfxDisplayListTest, AListWithoutProgramsLeavesTheStageFlagsAndOneWithProgramsSetsThem)
{
    ValuesGfxDevice* real = VORNA_NEW(ValuesGfxDevice, kMemGfxDevice)();
    CurrentClientPointer client = MakeCurrentClient(real, GetParam());
    std::vector<uint8_t> values(8, 0);
    const GpuProgramPatchLists none;
    RecordProgram(*client, values, none);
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
    client->SetShadersMainThread(GpuProgramStageBindings{{kProgram}, {values.data()}, {8}});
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
