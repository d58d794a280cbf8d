// The dynamic-VBO chunk protocol over the recording device: handles per frame, quad
// emulation, and the buffer modes of the generic implementation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Calls Init() before Bind because a local struct can start out indeterminate. Position is the one
// channel bound, so a test that needs another binds it on the returned copy.
VertexInputBindings PositionOnly()
{
    VertexInputBindings bindings;
    bindings.Init();
    bindings.Bind(kVertexChannelPosition, kVertexInputPosition);
    return bindings;
}

// Matches at position 0 only: rfind with a start of 0 cannot find the prefix further along.
// Results keep the order of the device log, which lets tests index them or compare whole
// sequences.
std::vector<std::string> CallsStartingWith(const RecordingGfxDevice& device, const char* prefix)
{
    std::vector<std::string> found;
    for (const std::string& call : device.calls)
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

class DynamicVBOTest : public testing::Test
{
protected:
    // Read when a test constructs its device, so changes must come before that line. gtest builds
    // a fresh fixture per test, so a changed mode or page size does not carry over.
    RecordingGfxDeviceOptions options;
};

// Zero vertices and zero indices is a successful request, not a failure: the handle gets an id,
// but its vertex pointer stays null and no buffer is created or mapped. Callers may still run the
// usual release and draw, and the draw issues nothing.
TEST_F(DynamicVBOTest, AnEmptyChunkSucceedsWithoutTouchingMemory)
{
    RecordingGfxDevice device(options);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    EXPECT_TRUE(vbo.GetChunk(24, 0, 0, kPrimitiveTriangles, &handle));
    EXPECT_NE(-1, handle.id);
    EXPECT_EQ(nullptr, handle.vertexPointer);
    EXPECT_TRUE(device.calls.empty());
    vbo.ReleaseChunk(handle, 0, 0);
    vbo.DrawChunk(handle, PositionOnly(), 1, nullptr, nullptr, 0);
    EXPECT_TRUE(CallsStartingWith(device, "DrawFromBuffers").empty());
}

TEST_F(DynamicVBOTest, AHandleOfAnEndedFrameIsInvalidAndReassigned)
{
    RecordingGfxDevice device(options);
    DynamicVBO& vbo = device.GetDynamicVBO();
    EXPECT_FALSE(vbo.IsRenderThreadVBO());
    DynamicVBOChunkHandle handle = vbo.AllocateChunkHandle();
    // Saved now because GetChunk below rewrites the handle in place.
    const int32_t stamp = handle.frameStamp;
    EXPECT_TRUE(vbo.IsChunkValid(handle));
    // BeginFrame advances the global frame number, and its result is handed to the device so that
    // the VBO restarts its ids for that frame. From here on the old stamp no longer matches.
    device.ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
    EXPECT_FALSE(vbo.IsChunkValid(handle));
    // Passing a stale handle is allowed: GetChunk gives it a new stamp and the first id of the new
    // frame, 0, instead of failing.
    ASSERT_TRUE(vbo.GetChunk(12, 1, 0, kPrimitivePoints, &handle));
    EXPECT_NE(stamp, handle.frameStamp);
    EXPECT_EQ(0, handle.id);
    EXPECT_TRUE(vbo.IsChunkValid(handle));
    DynamicVBOChunkHandle unstamped;
    unstamped.id = 3;
    // A stamp with just the top bit set is exempt from the frame comparison. Id 3 was never handed
    // out here, so validity says nothing about whether a chunk record exists.
    unstamped.frameStamp = int32_t(0x80000000u);
    EXPECT_TRUE(vbo.IsChunkValid(unstamped));
    EXPECT_FALSE(vbo.IsChunkValid(DynamicVBOChunkHandle()));
}

TEST_F(DynamicVBOTest, MainThreadChunkIndicesCountWithinTheFrameAndRestartAtZero)
{
    RecordingGfxDevice device(options);
    DynamicVBO& vbo = device.GetDynamicVBO();
    device.ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
    for (int32_t expected = 0; expected < 3; ++expected)
    {
        const DynamicVBOChunkHandle handle = vbo.AllocateChunkHandle();
        EXPECT_EQ(expected, handle.id);
        // The stamp is the frame number without its top bit, so a main-thread stamp can never
        // equal the render-thread value 0x80000000. Frame 0x80000005 would be stamped 5.
        EXPECT_EQ(int32_t(DynamicVBO::GetFrameNumber() & 0x7fffffffu), handle.frameStamp);
    }
    device.ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
    EXPECT_EQ(0, vbo.AllocateChunkHandle().id);
}

// Quads are drawn as indexed triangles, six indices per complete quad. Ten vertices make 10 / 4 =
// 2 quads, hence 12 indices; the last two vertices form no quad, though the range still reports
// all 10.
TEST_F(DynamicVBOTest, TenQuadVerticesWithoutIndicesDrawTwoQuads)
{
    RecordingGfxDevice device(options);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(12, 10, 0, kPrimitiveQuads, &handle));
    vbo.ReleaseChunk(handle, 10, 0);
    vbo.DrawChunk(handle, PositionOnly(), 1, nullptr, nullptr, 0);
    // The log reads: index buffer 2, vertex buffer 1 at stride 12, then topology 0 (triangles),
    // index offset 0 + 12 indices @ base vertex 0 / first vertex 0 + 10 vertices.
    EXPECT_EQ(std::vector<std::string>{"DrawFromBuffers ib=2 streams=1/12 ranges=0:0+12@0/0+10"},
              CallsStartingWith(device, "DrawFromBuffers"));
    std::vector<uint16_t> indices(12);
    // Twelve 16-bit indices are 24 bytes. A quad starting at v becomes (v, v+1, v+2) and (v, v+2,
    // v+3), so the second one, at v = 4, gives 4 5 6 and 4 6 7.
    std::memcpy(indices.data(), device.FindBuffer(2)->bytes.data(), 24);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), indices);

    // Indexed quads read their corners from the caller's indices.
    device.ClearCalls();
    DynamicVBOChunkHandle indexed;
    ASSERT_TRUE(vbo.GetChunk(12, 4, 4, kPrimitiveQuads, &indexed));
    const uint16_t corners[4] = {3, 2, 1, 0};
    // The caller writes one index per corner, four here, and releases with that same count; the
    // expansion to six happens by the time ReleaseChunk returns, before any draw.
    std::memcpy(indexed.indexPointer, corners, sizeof(corners));
    vbo.ReleaseChunk(indexed, 4, 4);
    std::vector<uint16_t> triangles(6);
    // Buffers 1 and 2 belong to the first chunk, so this chunk's indices are in buffer 4. Corners
    // 3 2 1 0 pass through the same pattern: (3, 2, 1) and (3, 1, 0).
    std::memcpy(triangles.data(), device.FindBuffer(4)->bytes.data(), 12);
    EXPECT_EQ((std::vector<uint16_t>{3, 2, 1, 3, 1, 0}), triangles);
}

// What counts is that indices were requested. Released with none, the chunk must not fall back to
// a non-indexed draw of its three vertices.
TEST_F(DynamicVBOTest, AReleasedIndexedChunkWithNoIndicesDrawsNothing)
{
    RecordingGfxDevice device(options);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(12, 3, 3, kPrimitiveTriangles, &handle));
    vbo.ReleaseChunk(handle, 3, 0);
    vbo.DrawChunk(handle, PositionOnly(), 1, nullptr, nullptr, 0);
    EXPECT_TRUE(CallsStartingWith(device, "DrawFromBuffers").empty());
}

// The parameter is the dynamic VBO mode, which is also the mode number expected in the
// WriteBufferData log entries.
class DynamicVBOModeTest : public testing::TestWithParam<int32_t>
{
};

// Mode 4 behaves like mode 1.
TEST_P(DynamicVBOModeTest, EveryChunkGetsABufferSizedExactly)
{
    RecordingGfxDeviceOptions options;
    options.dynamicVBOMode = GetParam();
    RecordingGfxDevice device(options);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle a, b;
    ASSERT_TRUE(vbo.GetChunk(10, 100, 0, kPrimitiveTriangles, &a));
    vbo.ReleaseChunk(a, 100, 0);
    ASSERT_TRUE(vbo.GetChunk(10, 200, 0, kPrimitiveTriangles, &b));
    vbo.ReleaseChunk(b, 200, 0);
    const std::string mode = " mode=" + std::to_string(GetParam());
    // Sizes are stride times count with no rounding: 10 * 100 = 1000 and 10 * 200 = 2000. The
    // second chunk gets buffer 2 although the first was already released.
    EXPECT_EQ((std::vector<std::string>{"WriteBufferData 1" + mode + " size=1000", "WriteBufferData 2" + mode + " size=2000"}),
              CallsStartingWith(device, "WriteBufferData"));
    // The next frame reuses the buffers (the cursor restarts at the first and advances before
    // each chunk), resized to the new requests.
    device.ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
    device.ClearCalls();
    DynamicVBOChunkHandle c;
    ASSERT_TRUE(vbo.GetChunk(10, 100, 0, kPrimitiveTriangles, &c));
    vbo.ReleaseChunk(c, 100, 0);
    EXPECT_TRUE(CallsStartingWith(device, "NewVertexBuffer").empty());
    // The cursor moves from buffer 1 to buffer 2 before the chunk is served, so buffer 2 shrinks
    // from 2000 to 1000 bytes and buffer 1 is left alone.
    EXPECT_EQ(std::vector<std::string>{"WriteBufferData 2" + mode + " size=1000"}, CallsStartingWith(device, "WriteBufferData"));
}
INSTANTIATE_TEST_SUITE_P(BufferPerChunkModes, DynamicVBOModeTest, testing::Values(1, 4));

// Which kind of VBO it is gets settled at construction: it is built on a temporary thread, yet
// still reports itself as a render-thread VBO when called from the test thread.
TEST_F(DynamicVBOTest, AVBOMadeOffTheMainThreadUsesUnstampedRenderThreadIds)
{
    RecordingGfxDevice device(options);
    GenericDynamicVBO* vbo = nullptr;
    // The join makes the pointer visible here before it is used. The test owns the object and must
    // delete it with the same memory label while the device it refers to still exists.
    std::thread([&] { vbo = VORNA_NEW(GenericDynamicVBO, kMemGfxDevice)(device, kDynamicVBOBufferPerChunk, 0, 0); }).join();
    ASSERT_NE(nullptr, vbo);
    EXPECT_TRUE(vbo->IsRenderThreadVBO());
    vbo->ResetForFrame(0);
    const DynamicVBOChunkHandle first = vbo->AllocateChunkHandle();
    const DynamicVBOChunkHandle second = vbo->AllocateChunkHandle();
    EXPECT_EQ(0, first.id);
    EXPECT_EQ(1, second.id);
    EXPECT_EQ(int32_t(0x80000000u), first.frameStamp);
    // Advances the global frame number without resetting this VBO, which would invalidate a
    // main-thread handle.
    DynamicVBO::BeginFrame();
    // No frame check on the render thread.
    EXPECT_TRUE(vbo->IsChunkValid(first));
    vbo->ResetForFrame(1);
    EXPECT_EQ(0, vbo->AllocateChunkHandle().id);
    VORNA_DELETE(vbo, kMemGfxDevice);
}

// Chunks share a page. A start offset must be a multiple of the chunk's stride, because the draw
// expresses it as a base vertex: byte 120 at stride 24 is the @5 in the logged range.
TEST_F(DynamicVBOTest, ModeTwoAlignsToTheStrideAndGrowsPagesToAPowerOfTwo)
{
    options.dynamicVBOMode = kDynamicVBOPaged;
    options.vertexPageSize = 1024;
    options.indexPageSize = 256;
    RecordingGfxDevice device(options);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle a, b;
    ASSERT_TRUE(vbo.GetChunk(10, 10, 0, kPrimitiveTriangles, &a));
    vbo.ReleaseChunk(a, 10, 0);
    ASSERT_TRUE(vbo.GetChunk(24, 5, 6, kPrimitiveTriangles, &b));
    // Write offset 100 rounds up to 120 for stride 24.
    EXPECT_EQ("BeginBufferWrite 1 120 120", CallsStartingWith(device, "BeginBufferWrite")[1]);
    vbo.ReleaseChunk(b, 5, 6);
    vbo.DrawChunk(b, PositionOnly(), 1, nullptr, nullptr, 0);
    EXPECT_EQ(std::vector<std::string>{"DrawFromBuffers ib=2 streams=1/24 ranges=0:0+6@5/0+5"},
              CallsStartingWith(device, "DrawFromBuffers"));

    // A request above the page size gets a buffer of the next power of two.
    device.ClearCalls();
    DynamicVBOChunkHandle big;
    ASSERT_TRUE(vbo.GetChunk(10, 300, 0, kPrimitiveTriangles, &big));
    // 300 vertices of 10 bytes need 3000, more than the 1024-byte page, so buffer 3 is created at
    // 4096. Only the first two calls are compared, as mapping calls may follow.
    EXPECT_EQ((std::vector<std::string>{"NewVertexBuffer 3", "WriteBufferData 3 mode=2 size=4096"}),
              std::vector<std::string>(device.calls.begin(), device.calls.begin() + 2));
    vbo.ReleaseChunk(big, 300, 0);
}

// Follows one page offset through mixed strides. Each start is the running offset rounded up to a
// multiple of the current stride, and the offset then advances by stride times the released count,
// not the requested one.
TEST_F(DynamicVBOTest, ModeTwoRoundsEveryChunkToItsStrideAfterChunksOfOtherStrides)
{
    options.dynamicVBOMode = kDynamicVBOPaged;
    options.vertexPageSize = 4096;
    options.indexPageSize = 256;
    RecordingGfxDevice device(options);
    DynamicVBO& vbo = device.GetDynamicVBO();
    struct Step
    {
        // The requested count sets the size of the mapped write; the released count moves the
        // offset.
        uint32_t stride, requested, released;
        const char* write; // the vertex write of the step, or null when it asks for no vertices
    };
    // Traced: three chunks of stride 24 end at 264, and the 30 released bytes move that to 294,
    // which rounds up to 312 = 13 * 24. Adding 48 gives 360, already a multiple of 8; 368 rounds
    // up to 384. After 408, two released vertices bring the offset to 456 = 19 * 24.
    const Step steps[] = {
        {24, 5, 5, "BeginBufferWrite 1 0 120"},
        {24, 5, 5, "BeginBufferWrite 1 120 120"},
        {24, 1, 1, "BeginBufferWrite 1 240 24"},
        // No vertices asked for, three of stride 10 released: the offset leaves the rounding.
        {10, 0, 3, nullptr},
        {24, 2, 2, "BeginBufferWrite 1 312 48"},
        {8, 1, 1, "BeginBufferWrite 1 360 8"},
        {24, 1, 1, "BeginBufferWrite 1 384 24"},
        // Stride 24 with nothing asked for and two released keeps it.
        {24, 0, 2, nullptr},
        {24, 1, 1, "BeginBufferWrite 1 456 24"},
    };
    for (const Step& step : steps)
    {
        // Cleared per step, so the writes found below belong to this step alone.
        device.ClearCalls();
        DynamicVBOChunkHandle handle;
        ASSERT_TRUE(vbo.GetChunk(step.stride, step.requested, 0, kPrimitiveTriangles, &handle));
        const std::vector<std::string> writes = CallsStartingWith(device, "BeginBufferWrite");
        if (step.write != nullptr)
            EXPECT_EQ(std::vector<std::string>{step.write}, writes);
        else
            EXPECT_TRUE(writes.empty());
        vbo.ReleaseChunk(handle, step.released, 0);
    }
}

// A handle still valid in its frame keeps its id, so its existing record is reused. Every field
// has to be rewritten, or the old index flag, counts and buffers would describe the new chunk.
TEST_F(DynamicVBOTest, AHandleGotAgainInItsFrameKeepsNothingOfItsLastChunk)
{
    options.dynamicVBOMode = kDynamicVBOPaged;
    RecordingGfxDevice device(options);
    // FindChunkRecord is reached through the generic class. The cast is unchecked and relies on
    // the recording device using that implementation.
    auto& vbo = static_cast<GenericDynamicVBO&>(device.GetDynamicVBO());
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(16, 4, 6, kPrimitiveTriangles, &handle));
    vbo.ReleaseChunk(handle, 4, 6);
    const int32_t id = handle.id;
    // The same handle again in the same frame, now without vertices or indices.
    ASSERT_TRUE(vbo.GetChunk(12, 0, 0, kPrimitiveLines, &handle));
    EXPECT_EQ(id, handle.id);
    const DynamicVBOChunkRecord* record = vbo.FindChunkRecord(handle);
    ASSERT_NE(nullptr, record);
    EXPECT_FALSE(record->indexed);
    EXPECT_EQ(12u, record->stride);
    EXPECT_EQ(0u, record->vertexCount);
    EXPECT_EQ(0u, record->indexCount);
    EXPECT_EQ(kPrimitiveLines, record->topology);
    EXPECT_EQ(nullptr, record->vertexBuffer);
    EXPECT_EQ(nullptr, record->indexBuffer);
    EXPECT_EQ(0u, record->vertexByteOffset);
    EXPECT_EQ(0u, record->indexByteOffset);
    device.ClearCalls();
    vbo.ReleaseChunk(handle, 0, 0);
    vbo.DrawChunk(handle, PositionOnly(), 1, nullptr, nullptr, 0);
    EXPECT_TRUE(CallsStartingWith(device, "DrawFromBuffers").empty());
}

// A request for 12 * 100 = 1200 bytes exceeds the 100-byte limit. GetChunk then leaves no chunk
// active, so the caller must not release it and can acquire again at once with the same handle; 24
// bytes fit.
TEST_F(DynamicVBOTest, AFailedAcquisitionReleasesTheChunkEmpty)
{
    RecordingGfxDevice device(options);
    device.maxBufferSize = 100;
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    EXPECT_FALSE(vbo.GetChunk(12, 100, 0, kPrimitiveTriangles, &handle));
    EXPECT_EQ(nullptr, handle.vertexPointer);
    EXPECT_FALSE(vbo.IsChunkActive());
    EXPECT_TRUE(vbo.GetChunk(12, 2, 0, kPrimitiveTriangles, &handle));
    EXPECT_TRUE(vbo.IsChunkActive());
}

TEST_F(DynamicVBOTest, DrawParametersBecomeRangesInBytesThenVertices)
{
    RecordingGfxDevice device(options);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(16, 8, 0, kPrimitiveLines, &handle));
    vbo.ReleaseChunk(handle, 8, 0);
    // Both ranges have stride 16 and 4 vertices; the second starts at byte 64, which becomes first
    // vertex 64 / 16 = 4 in the log. With no index buffer, the index part stays 0+0.
    const DynamicVBODrawParams params[2] = {{16, 0, 4, 0, 0}, {16, 64, 4, 0, 0}};
    VertexInputBindings withColor = PositionOnly();
    withColor.Bind(kVertexChannelColor, kVertexInputColor);
    vbo.DrawChunk(handle, withColor, 1, nullptr, params, 2);
    // The missing colour comes from the white default stream.
    EXPECT_EQ(std::vector<std::string>{"DrawFromBuffers ib=- streams=1/16,2/8 ranges=3:0+0@0/0+4,3:0+0@0/4+4"},
              CallsStartingWith(device, "DrawFromBuffers"));
}
}
