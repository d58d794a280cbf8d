// Compute buffers over a device that records its compute calls (the GLES device of this level
// has no compute).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Tests/Runtime/GfxDevice/Support/IgnoringGfxDeviceCompute.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Returns itself as the compute interface and turns each call into a line of text, so a test can
// compare the calls, their arguments and their order as one list. Data pointers are not recorded,
// only sizes.
class ComputeRecordingDevice : public RecordingGfxDevice, public IgnoringGfxDeviceCompute
{
public:
    std::vector<std::string> compute;
    GfxDeviceCompute* GetCompute() override { return this; }
    void NewComputeBuffer(uint32_t id, uint32_t count, uint32_t stride, const void*, uint32_t type) override
    {
        compute.push_back("new " + std::to_string(id) + " " + std::to_string(count) + "x" + std::to_string(stride) +
                          " " + std::to_string(type));
    }
    void DeleteComputeBuffer(uint32_t id) override { compute.push_back("delete " + std::to_string(id)); }
    void WriteComputeBuffer(uint32_t id, const void*, uint32_t bytes) override
    {
        compute.push_back("write " + std::to_string(id) + " " + std::to_string(bytes));
    }
    void SetComputeBufferCounter(uint32_t id, uint32_t value) override
    {
        compute.push_back("counter " + std::to_string(id) + " " + std::to_string(value));
    }
    void CopyComputeBufferCounter(uint32_t source, uint32_t destination, uint32_t offset) override
    {
        compute.push_back("copy " + std::to_string(source) + " " + std::to_string(destination) + " " +
                          std::to_string(offset));
    }
    void SetRandomWriteTargetBuffer(int32_t slot, uint32_t id) override
    {
        compute.push_back("bind " + std::to_string(slot) + " " + std::to_string(id));
    }
};

class ComputeBufferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The earlier device goes back in TearDown, because m_Device dies with the fixture and
        // must not stay installed.
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&m_Device);
    }
    void TearDown() override { InstallGfxDevice(m_Previous); }
    // Ids are handed out at run time, so the expected lines are put together from the buffer's own
    // id.
    std::string Id(const ComputeBuffer& buffer) { return std::to_string(buffer.GetBufferId()); }

    ComputeRecordingDevice m_Device;
    GfxDevice* m_Previous = nullptr;
};

TEST_F(ComputeBufferTest, DataIsCutToTheBufferInWholeElementsAndADestroyedBufferTakesNothing)
{
    ComputeBuffer buffer;
    buffer.InitBuffer(4, 4, 0);
    ASSERT_NE(0u, buffer.GetBufferId());
    const std::vector<uint8_t> bytes(64, 7);
    // The buffer holds four elements of four bytes. Ten bytes are cut to two whole elements, 8
    // bytes, and 64 to the full 16. Null data and a zero size reach the device not at all.
    buffer.SetData(bytes.data(), 10);
    buffer.SetData(bytes.data(), 64);
    buffer.SetData(nullptr, 8);
    buffer.SetData(bytes.data(), 0);
    // The id has to be taken now, since DestroyBuffer sets it to 0.
    const std::string id = Id(buffer);
    buffer.DestroyBuffer();
    EXPECT_EQ(0u, buffer.GetBufferId());
    buffer.SetData(bytes.data(), 8);
    EXPECT_EQ((std::vector<std::string>{"new " + id + " 4x4 0", "write " + id + " 8", "write " + id + " 16",
                                        "delete " + id}),
              m_Device.compute);
}

TEST_F(ComputeBufferTest, BindingResetsOnlyCountersNotKeptAndCopyingNeedsACounter)
{
    ComputeBuffer structured, append;
    structured.InitBuffer(8, 16, 1);
    append.InitBuffer(8, 16, ComputeBuffer::kTypeAppend);
    // Drops the two creation lines, so the expected list starts with the first binding.
    m_Device.compute.clear();
    SetRandomWriteTargetBuffer(1, &structured, false);
    // Without the keep flag the append buffer's counter is set to 0 before the bind. With it, as
    // in slot 3, only the bind follows. The structured buffer has no counter to reset, and a null
    // buffer records nothing.
    SetRandomWriteTargetBuffer(2, &append, false);
    SetRandomWriteTargetBuffer(3, &append, true);
    SetRandomWriteTargetBuffer(4, nullptr, false);
    // The source has no counter, so nothing is copied; the reverse call does copy, to byte offset
    // 12.
    ComputeBuffer::CopyCount(&structured, &append, 4);
    ComputeBuffer::CopyCount(&append, &structured, 12);
    const std::string s = Id(structured), a = Id(append);
    EXPECT_EQ((std::vector<std::string>{"bind 1 " + s, "counter " + a + " 0", "bind 2 " + a, "bind 3 " + a,
                                        "copy " + a + " " + s + " 12"}),
              m_Device.compute);
    // Destroying after the comparison keeps the delete lines out of the expected list, and the
    // recording device is still installed.
    structured.DestroyBuffer();
    append.DestroyBuffer();
}
} // namespace
