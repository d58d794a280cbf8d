// Compute through the device client: the same compute calls made directly on a device and through
// the client (with and without a render thread) reach the device alike, with the client's program
// cells and constant-buffer ids standing for the device's own; staged uniforms travel with their
// upload; unknown constant-buffer ids and programs are refused with a message; what nobody deleted
// is deleted on the device at the client's end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/GfxDevice/threaded/LoggingGfxDevice.h"

namespace
{
// The logging device with compute objects of its own: programs and constant buffers get values
// only it hands out, and the calls carrying bytes log the bytes rather than where they lie.
class ComputeLoggingDevice : public LoggingGfxDevice
{
public:
    // The log the device leaves behind when it goes (with the client that owns it).
    std::vector<std::string>* kept = nullptr;
    ~ComputeLoggingDevice() override
    {
        if (kept != nullptr)
            *kept = log;
    }
    // Asked for per command by whoever executes them; not part of the job.
    GfxDeviceCompute* GetCompute() override { return this; }
    void SetRandomWriteTargetBuffer(int32_t slot, uint32_t id) override
    {
        Note("SetRandomWriteTargetBuffer", slot, id);
        m_RandomWriteTargets = true;
    }
    void ClearRandomWriteTargets() override
    {
        Note("ClearRandomWriteTargets");
        m_RandomWriteTargets = false;
    }
    bool HasActiveRandomWriteTargets() const override { return m_RandomWriteTargets; }
    void WriteComputeBuffer(uint32_t id, const void* data, uint32_t size) override
    {
        Note("WriteComputeBuffer", id, gfxlog::Hex(data, size).c_str());
    }
    void ReadComputeBuffer(uint32_t id, void* destination, uint32_t size) override
    {
        Note("ReadComputeBuffer", id, size);
        for (uint32_t i = 0; i < size; ++i)
            static_cast<uint8_t*>(destination)[i] = uint8_t(id + i);
    }
    void* NewComputeProgram(const uint8_t* code, uint32_t size) override
    {
        Note("NewComputeProgram", gfxlog::Hex(code, size).c_str());
        return reinterpret_cast<void*>(uintptr_t(0x1000 + 0x10 * m_Programs++));
    }
    void NewComputeConstantBuffers(int32_t count, const uint32_t* sizes, uint32_t* outputs) override
    {
        Note("NewComputeConstantBuffers", count, gfxlog::Hex(sizes, size_t(count) * 4).c_str());
        for (int32_t i = 0; i < count; ++i)
            outputs[i] = 100 + m_ConstantBuffers++;
    }
    void DeleteComputeConstantBuffers(int32_t count, const uint32_t* buffers) override
    {
        Note("DeleteComputeConstantBuffers", count, gfxlog::Hex(buffers, size_t(count) * 4).c_str());
    }
    void NewComputeBuffer(uint32_t id, uint32_t count, uint32_t stride, const void* data, uint32_t type) override
    {
        const std::string bytes = data != nullptr ? gfxlog::Hex(data, size_t(count) * stride) : "none";
        Note("NewComputeBuffer", id, count, stride, bytes.c_str(), type);
    }
    void SetComputeUniform(void* program, const ComputeValueInfo& parameter, uint32_t size, const void* data) override
    {
        Note("SetComputeUniform", program, parameter.location, parameter.columns, gfxlog::Hex(data, size).c_str());
    }
    // The ids and the dirty buffers' bytes, not where they lie.
    void UploadComputeConstants(void* program, const ComputeConstantUpload& upload, const void* data) override
    {
        std::string line = "UploadComputeConstants";
        for (int32_t i = 0; i < upload.count; ++i)
        {
            line += " " + std::to_string(upload.ids[i]) + "@" + std::to_string(upload.bindings[i]);
            if ((upload.dirtyMask >> i) & 1u)
                line += "=" + gfxlog::Hex(static_cast<const uint8_t*>(data) + upload.offsets[i], upload.sizes[i]);
        }
        Note(line.c_str(), program);
    }
    // Answers through the caller's records, which a recording client must wait for.
    void ReflectComputeProgram(void* program, ComputeKernelInfo* kernel, dynamic_array<ComputeConstantBufferInfo>*,
                               dynamic_array<ComputeValueInfo>* globals, bool update) override
    {
        Note("ReflectComputeProgram", program, update);
        kernel->threadGroupSize[0] = 64;
        globals->push_back(ComputeValueInfo{7, 0, 3, 1, 1, 4});
    }

private:
    bool m_RandomWriteTargets = false;
    uint32_t m_Programs = 0;
    uint32_t m_ConstantBuffers = 0;
};

// One compute job: a program with two constant buffers and uniforms, a buffer written, bound as a
// random-write target, dispatched, read back and everything deleted again.
std::vector<uint8_t> RunComputeJob(GfxDeviceCompute& compute)
{
    const uint8_t code[] = {'m', 'a', 'i', 'n', 0, 7};
    void* program = compute.NewComputeProgram(code, sizeof(code));
    const uint32_t sizes[2] = {16, 64};
    uint32_t buffers[2] = {};
    compute.NewComputeConstantBuffers(2, sizes, buffers);
    const uint8_t initial[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    compute.NewComputeBuffer(5, 2, 4, initial, 1);
    compute.NewComputeBuffer(6, 4, 4, nullptr, 2);
    const uint8_t contents[6] = {9, 8, 7, 6, 5, 4};
    compute.WriteComputeBuffer(5, contents, sizeof(contents));
    const float scale[2] = {0.5f, 2.0f};
    const uint8_t flag = 3;
    compute.SetComputeUniform(program, ComputeValueInfo{1, 0, 3, 1, 2, 1}, sizeof(scale), scale);
    compute.SetComputeUniform(program, ComputeValueInfo{2, 1, 1, 1, 1, 1}, 1, &flag);
    // Buffer 0 is written and bound, buffer 1 only bound; the bytes between are not the upload's.
    const uint8_t constants[24] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16};
    ComputeConstantUpload upload;
    upload.count = 2;
    upload.dirtyMask = 1;
    upload.ids[0] = buffers[0];
    upload.ids[1] = buffers[1];
    upload.sizes[0] = 8;
    upload.sizes[1] = 8;
    upload.offsets[1] = 16;
    upload.bindings[0] = 2;
    upload.bindings[1] = 5;
    compute.UploadComputeConstants(program, upload, constants);
    compute.SetRandomWriteTargetBuffer(0, 5);
    EXPECT_TRUE(compute.HasActiveRandomWriteTargets());
    ComputeResourceBindings bindings;
    bindings.bufferCount = 1;
    bindings.buffers[0] = {6, 1, 0, 4};
    compute.BindComputeResources(bindings);
    compute.Dispatch(program, 2, 3, 4);
    compute.DispatchIndirect(program, 6, 12);
    compute.SetComputeBufferCounter(5, 11);
    compute.CopyComputeBufferCounter(5, 6, 4);
    compute.ClearRandomWriteTargets();
    EXPECT_FALSE(compute.HasActiveRandomWriteTargets());
    // A second upload carries only what was set since the first.
    upload.dirtyMask = 2;
    compute.UploadComputeConstants(program, upload, constants);
    compute.DrawProceduralGeometry(GfxPrimitiveType(0), 3, 2);
    std::vector<uint8_t> read(6, 0);
    compute.ReadComputeBuffer(5, read.data(), uint32_t(read.size()));
    ComputeKernelInfo kernel;
    dynamic_array<ComputeConstantBufferInfo> constantBuffers(kMemShader);
    dynamic_array<ComputeValueInfo> globals(kMemShader);
    compute.ReflectComputeProgram(program, &kernel, &constantBuffers, &globals, true);
    EXPECT_EQ(64, kernel.threadGroupSize[0]);
    EXPECT_EQ(1u, globals.size());
    compute.DeleteComputeConstantBuffers(2, buffers);
    compute.DeleteComputeProgram(program);
    compute.DeleteComputeBuffer(5);
    compute.DeleteComputeBuffer(6);
    return read;
}
} // namespace

TEST(GfxDeviceClientCompute, ComputeThroughTheClientReachesTheDeviceAsDirectCallsDo)
{
    ComputeLoggingDevice direct;
    const std::vector<uint8_t> directRead = RunComputeJob(direct);
    ASSERT_FALSE(direct.log.empty());
    for (bool threaded : {false, true})
    {
        ComputeLoggingDevice* real = VORNA_NEW(ComputeLoggingDevice, kMemGfxDevice)();
        LoggingClientPointer client = MakeClientOver(real, threaded);
        ASSERT_NE(nullptr, client);
        GfxDeviceCompute* compute = client->GetCompute();
        ASSERT_NE(nullptr, compute);
        EXPECT_NE(static_cast<GfxDeviceCompute*>(real), compute);
        client->FinishCommands();
        real->log.clear();
        const std::vector<uint8_t> read = RunComputeJob(*compute);
        client->FinishCommands();
        std::vector<std::string> calls;
        for (const std::string& call : real->log)
            if (call != "FinishCommands")
                calls.push_back(call);
        EXPECT_EQ(direct.log, calls) << "threaded " << threaded;
        EXPECT_EQ(directRead, read) << "threaded " << threaded;
    }
}

TEST(GfxDeviceClientCompute, ConstantBufferIdsAreTheClientsOwnAndUnknownOnesAreRefused)
{
    for (bool threaded : {false, true})
    {
        ComputeLoggingDevice* real = VORNA_NEW(ComputeLoggingDevice, kMemGfxDevice)();
        LoggingClientPointer client = MakeClientOver(real, threaded);
        ASSERT_NE(nullptr, client);
        GfxDeviceCompute& compute = *client->GetCompute();
        const uint32_t sizes[3] = {16, 32, 48};
        uint32_t buffers[3] = {};
        compute.NewComputeConstantBuffers(3, sizes, buffers);
        // Ids exist at once, before the device made its buffers, and are distinct and non-zero.
        EXPECT_NE(0u, buffers[0]);
        EXPECT_NE(buffers[0], buffers[1]);
        EXPECT_NE(buffers[1], buffers[2]);
        client->FinishCommands();
        real->log.clear();
        LogRecorderForTests log;
        const uint32_t deleted[2] = {buffers[1], 999999};
        compute.DeleteComputeConstantBuffers(2, deleted);
        // A second delete of the same id is refused too: nothing reaches the device.
        compute.DeleteComputeConstantBuffers(1, deleted);
        client->FinishCommands();
        ASSERT_EQ(2u, log.entries.size()) << "threaded " << threaded;
        EXPECT_EQ("GfxDevice: compute constant buffer 999999 is not one of this device's", log.entries[0].message);
        std::vector<std::string> calls;
        for (const std::string& call : real->log)
            if (call != "FinishCommands")
                calls.push_back(call);
        // The device's own id of the second buffer (it numbers from 100).
        EXPECT_EQ(std::vector<std::string>{"DeleteComputeConstantBuffers 1 \"65000000\""}, calls) << "threaded " << threaded;
        // The other two are left to the client's end, which frees their cells.
    }
}

// What nobody deleted is deleted on the device when the client goes, before the device goes; a
// program that is not the client's is refused with a message.
TEST(GfxDeviceClientCompute, TheClientsEndDeletesWhatNobodyDeletedOnTheDevice)
{
    for (bool threaded : {false, true})
    {
        std::vector<std::string> kept;
        ComputeLoggingDevice* real = VORNA_NEW(ComputeLoggingDevice, kMemGfxDevice)();
        real->kept = &kept;
        {
            LoggingClientPointer client = MakeClientOver(real, threaded);
            ASSERT_NE(nullptr, client);
            GfxDeviceCompute& compute = *client->GetCompute();
            const uint8_t code[] = {'m', 'a', 'i', 'n'};
            compute.NewComputeProgram(code, sizeof(code));
            const uint32_t sizes[2] = {16, 32};
            uint32_t buffers[2] = {};
            compute.NewComputeConstantBuffers(2, sizes, buffers);
            compute.DeleteComputeConstantBuffers(1, &buffers[1]);
            LogRecorderForTests log;
            uint8_t foreign[16] = {};
            compute.DeleteComputeProgram(foreign);
            ASSERT_EQ(1u, log.entries.size()) << "threaded " << threaded;
            EXPECT_EQ("GfxDevice: a compute program that is not one of this device's is not deleted",
                      log.entries[0].message);
        }
        std::vector<std::string> deletes;
        for (const std::string& call : kept)
            if (call.rfind("Delete", 0) == 0)
                deletes.push_back(call);
        // The device's own program and buffer values (buffers number from 100).
        EXPECT_EQ((std::vector<std::string>{"DeleteComputeConstantBuffers 1 \"65000000\"",
                                            "DeleteComputeProgram " + gfxlog::Describe(reinterpret_cast<void*>(0x1000)),
                                            "DeleteComputeConstantBuffers 1 \"64000000\""}),
                  deletes)
            << "threaded " << threaded;
    }
}
