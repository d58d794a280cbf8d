// The frame-aware buffer pool and the constant buffers on llvmpipe.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/ConstantBufferManagerGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
using glestest::Counts;

// Checks on a live device how data buffers are recycled and how constant buffer contents reach GL.
// The pool tests acquire, fill and release buffers, then use pointer identity and the free and
// pending counts to see where each one went. The constant buffer test writes through the device or
// the manager, lets PrepareDraw upload, and inspects the result through GL calls. The pool comes
// from a static Get(), so the tests keep to different usages or compare counts with a baseline
// taken first.
TEST_F(GLESDeviceTest, APoolRequestTakesAFreeBufferOnlyBelowOneAndAHalfTimesItsSize)
{
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    struct Case
    {
        std::vector<int32_t> free;
        int32_t taken;
    };
    // For the request of 100 the limit is 150, itself excluded: 90 is too small, 149 is taken, 150
    // is refused, and an exact 100 fits.
    const Case cases[] = {{{90, 149, 150}, 149}, {{90, 150}, -1}, {{100}, 100}};
    // Each case in a pool of its own (the index-buffer usages 4, 5 and 6).
    int32_t usage = 4;
    for (const Case& c : cases)
    {
        std::vector<DataBufferGLES*> released;
        for (int32_t size : c.free)
        {
            DataBufferGLES* buffer = pool.AcquireBuffer(size, usage, false);
            // The upload gives the buffer its storage, so IsAllocated can later tell a recycled
            // buffer from a new one.
            buffer->Upload(0, size, std::vector<uint8_t>((size_t)size, 1).data());
            released.push_back(buffer);
        }
        // Released only once the whole list is acquired, so the setup cannot be handed its own
        // buffers again.
        for (DataBufferGLES* buffer : released)
            buffer->Release();
        DataBufferGLES* taken = pool.AcquireBuffer(100, usage++, false);
        bool reused = false;
        for (DataBufferGLES* buffer : released)
            reused = reused || buffer == taken;
        EXPECT_EQ(c.taken != -1, reused) << c.free.size();
        if (c.taken != -1)
            EXPECT_EQ(c.taken, taken->GetSize());
        else
            EXPECT_FALSE(taken->IsAllocated());
        taken->Release();
    }
}

TEST_F(GLESDeviceTest, ABufferUsedThisFrameWaitsUntilItsFrameHasFinished)
{
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    DataBufferGLES* never = pool.AcquireBuffer(64, 2, false);
    const size_t freeBefore = pool.GetFreeCount(2);
    // Never marked as used, so the release puts it straight on the free list and the next acquire
    // returns the same object.
    never->Release();
    EXPECT_EQ(freeBefore + 1, pool.GetFreeCount(2));
    DataBufferGLES* taken = pool.AcquireBuffer(64, 2, false);
    ASSERT_EQ(never, taken);

    taken->Upload(0, 64, std::vector<uint8_t>(64, 7).data());
    // From here the buffer belongs to the current frame, which sends the release below to the
    // pending list instead of the free list.
    taken->MarkUsed();
    EXPECT_TRUE(taken->IsInUse());
    const size_t pending = pool.GetPendingCount();
    taken->Release();
    EXPECT_EQ(pending + 1, pool.GetPendingCount());
    // The fence of this frame signals once the GPU is done with it.
    int frames = 0;
    // The cap of 8 frames turns a fence that never signals into a failed expectation instead of an
    // endless loop.
    while (pool.GetPendingCount() > pending && frames < 8)
    {
        Device().BeginFrame();
        Device().EndFrame();
        Device().FinishCommands();
        ++frames;
    }
    EXPECT_EQ(pending, pool.GetPendingCount());
    // One frame must not be enough to give the buffer back.
    EXPECT_GE(frames, 2);
    EXPECT_FALSE(taken->IsInUse());
    EXPECT_EQ(taken, pool.AcquireBuffer(64, 2, false));
    taken->Release();
}

TEST_F(GLESDeviceTest, AWholeUploadToAFreshBufferIsOneBufferData)
{
    DataBufferGLES* buffer = BufferManagerGLES::Get().AcquireBuffer(256, 0, false);
    glestest::CountingEntryPoints counting(Api());
    buffer->Upload(0, 256, std::vector<uint8_t>(256, 3).data());
    EXPECT_EQ(1, Counts().bufferData);
    EXPECT_EQ(0, Counts().bufferSubData);
    // Bytes 16 to 31 of 256 are only a part, so the existing storage is updated in place.
    buffer->Upload(16, 16, std::vector<uint8_t>(16, 4).data());
    EXPECT_EQ(1, Counts().bufferSubData);
    buffer->Release();
}

TEST_F(GLESDeviceTest, ConstantBuffersAreKeyedByNameAndSizeAndUploadOnlyChangedBytes)
{
    ConstantBufferManagerGLES& buffers = Device().GetConstantBuffers();
    // The largest block llvmpipe allows keeps its size (a key of name | size << 16 would not).
    std::vector<uint8_t> large(65536, 9);
    Device().SetConstantBufferData(3, 65536, large.data());
    Device().SetConstantBufferData(3, 64, nullptr);
    ASSERT_EQ(2u, buffers.GetCount());
    const uint32_t big = buffers.FindIndex(3, 0, 65536);
    // The second argument is the binding slot: this block goes to slot 1, the large one to slot 0.
    const uint32_t small = buffers.FindIndex(3, 1, 64);
    ASSERT_NE(big, small);
    EXPECT_EQ(ConstantBufferManagerGLES::kNotFound, buffers.FindIndex(4, 2, 64));
    Device().PrepareDraw();
    EXPECT_EQ(65536, buffers.GetBuffer(big)->GetSize());
    EXPECT_TRUE(buffers.GetBuffer(big)->IsAllocated());
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &bound);
    EXPECT_EQ((GLint)buffers.GetBuffer(big)->GetName(), bound);
    std::vector<uint8_t> back(16, 0);
    glBindBuffer(GL_COPY_READ_BUFFER, buffers.GetBuffer(big)->GetName());
    // 65520 is 65536 - 16, so the last bytes are read, which a truncated upload would not have
    // filled.
    void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 65520, 16, GL_MAP_READ_BIT);
    ASSERT_NE(nullptr, mapped);
    memcpy(back.data(), mapped, 16);
    glUnmapBuffer(GL_COPY_READ_BUFFER);
    EXPECT_EQ(std::vector<uint8_t>(16, 9), back);
    // Re-declared without data: the contents stay.
    Device().SetConstantBufferData(3, 65536, nullptr);
    EXPECT_FALSE(buffers.IsDirty(big));

    // An equal 4-byte write leaves the block clean and uploads nothing.
    const uint32_t zero = 0;
    // The block was declared without data and holds zeros, so writing a zero at byte 8 changes
    // nothing.
    buffers.SetData(small, 8, &zero, 4);
    EXPECT_FALSE(buffers.IsDirty(small));
    {
        glestest::CountingEntryPoints counting(Api());
        Device().PrepareDraw();
        EXPECT_EQ(0, Counts().bufferData + Counts().bufferSubData);
    }
    // A slot of -1 leaves the binding.
    buffers.FindIndex(3, -1, 64);
    EXPECT_EQ(1, buffers.GetSlot(small));

    // Written in two frames while the first frame's draw may still read it: another buffer.
    const uint32_t one = 1, two = 2;
    buffers.SetData(small, 0, &one, 4);
    Device().PrepareDraw();
    // Stands for the draw: it marks the bound buffers as used by this frame, so the next write may
    // not overwrite them.
    buffers.MarkUsed();
    const DataBufferGLES* first = buffers.GetBuffer(small);
    Device().EndFrame();
    buffers.SetData(small, 0, &two, 4);
    EXPECT_TRUE(buffers.IsDirty(small));
    Device().PrepareDraw();
    EXPECT_NE(first, buffers.GetBuffer(small));
    EXPECT_FALSE(buffers.IsDirty(small));
    buffers.Clear();
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}
}
