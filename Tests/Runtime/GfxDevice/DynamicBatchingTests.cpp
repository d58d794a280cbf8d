// Dynamic batching on the recording device: index rebasing and strip joining, quads drawn as
// triangles, the statistics of a submitted batch, the refusal of a mesh that does not fit, and
// the vector kernels against the reference loop over the layouts each serves.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Collects error messages for the current test; at namespace scope because the log callback is a
// plain function.
std::vector<std::string> s_BatchErrors;

void RecordBatchError(const char* message, const char*, LogType type, bool)
{
    // Other log types are dropped, so the size of the list is the number of errors.
    if (type == kLogTypeError)
        s_BatchErrors.push_back(message);
}

// Position-only vertices (x = the vertex number) in one stream.
struct PositionVertices
{
    // Owns the floats that the source points into, so the object has to outlive every append that
    // uses it.
    std::vector<float> data;
    BatchVertexSource source;

    explicit PositionVertices(uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            data.insert(data.end(), {float(i), 0.0f, 0.0f});
        // Taken after the last insert, because a growing vector may move its storage and leave an
        // earlier pointer behind.
        source.data = reinterpret_cast<const uint8_t*>(data.data());
        source.stride = 12;
        source.layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
    }
};

// Binds the position alone, matching the 12-byte output stride the tests pass when they begin a
// batch.
VertexInputBindings PositionBindings()
{
    VertexInputBindings bindings;
    bindings.Init();
    bindings.Bind(kVertexChannelPosition, kVertexInputPosition);
    return bindings;
}

// Each test begins a batch, appends meshes and submits, then reads back the draw call and the
// buffers. In these tests buffer 1 holds the vertices and buffer 2 the indices.
class DynamicBatchingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_BatchErrors.clear();
        RegisterLogMessageCallback(&RecordBatchError);
    }
    void TearDown() override { UnregisterLogMessageCallback(&RecordBatchError); }

    std::vector<std::string> Draws() const { return device.CallsStartingWith("DrawFromBuffers"); }
    // The first `count` values of the recording buffer with the given id, as T.
    template<typename T>
    std::vector<T> BufferValues(int32_t id, size_t count) const
    {
        std::vector<T> values(count);
        const RecordingBuffer* buffer = device.FindBuffer(id);
        // A missing or short buffer gives an empty vector, so the comparison fails instead of the
        // copy reading past the end.
        if (buffer == nullptr || buffer->bytes.size() < count * sizeof(T))
            return {};
        std::memcpy(values.data(), buffer->bytes.data(), count * sizeof(T));
        return values;
    }

    RecordingGfxDevice device;
};

// Joins two strips into one draw. Repeated indices between them form triangles without area, so
// nothing visible connects the meshes.
TEST_F(DynamicBatchingTest, StripsOfFourAndFiveIndicesJoinIntoTwelve)
{
    PositionVertices vertices(16);
    const uint16_t first[4] = {0, 1, 2, 3};
    // The second mesh's vertices start at 10; its indices are rebased onto the 4 before.
    const uint16_t second[5] = {10, 11, 12, 13, 14};
    // Reserves 9 vertices and 13 indices: 4 and 5 for the strips plus 1 and 3 spare for the
    // joining. The batch ends up using 12.
    device.BeginBatch(PositionBindings(), 1, 12, nullptr, 9, 4 + 1 + 5 + 3, GfxPrimitiveType::TriangleStrip);
    device.AppendMeshToBatch(Matrix4x4f::identity, vertices.source, 0, 4, first, 4, 0);
    device.AppendMeshToBatch(Matrix4x4f::identity, vertices.source, 10, 5, second, 5, 0);
    device.SubmitBatch(0);

    ASSERT_EQ(1u, Draws().size());
    EXPECT_NE(std::string::npos, Draws()[0].find("ranges=1:0+12"));
    // The last index 3 and the next first index 4 are repeated, so the second strip starts at the
    // even position 6 and keeps its winding. Its 5 indices are an odd count, so a second 8 fills
    // up to 12. Index 10 became 10 - 10 + 4 = 4.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8}), BufferValues<uint16_t>(2, 12));
    // The vertices of the second mesh follow the first's: x = 0..3, then 10..14.
    const std::vector<float> written = BufferValues<float>(1, 27);
    // Nine vertices of three floats. The test must stop here if they are missing, since the lines
    // below index into them.
    ASSERT_EQ(27u, written.size());
    EXPECT_EQ(3.0f, written[9]);
    // Float 12 is the x of vertex 4, the first one of the second mesh.
    EXPECT_EQ(10.0f, written[12]);
    EXPECT_EQ(14.0f, written[24]);

    const GfxDeviceStatsCounters& counters = device.GetStats().Counters();
    EXPECT_EQ(1, counters.batches);
    EXPECT_EQ(2, counters.batchedMeshes);
    // A strip of 12 indices counts as 12 - 2 = 10 triangles, the ones without area included.
    EXPECT_EQ(10, counters.batchedPrimitives);
    EXPECT_EQ(9, counters.batchedVertices);
    EXPECT_TRUE(s_BatchErrors.empty());
}

// Each quad of 4 indices becomes two triangles sharing the diagonal from its first to its third
// corner: 0 1 2 3 turns into 0 1 2 and 0 2 3.
TEST_F(DynamicBatchingTest, AQuadBatchReservesSixIndicesPerQuadAndDrawsTriangles)
{
    PositionVertices vertices(8);
    const uint16_t quad[4] = {0, 1, 2, 3};
    const uint16_t next[4] = {4, 5, 6, 7};
    // The index count is given in quad indices, 8 for two quads, although 12 triangle indices are
    // written.
    device.BeginBatch(PositionBindings(), 1, 12, nullptr, 8, 8, GfxPrimitiveType::Quads);
    device.AppendMeshToBatch(Matrix4x4f::identity, vertices.source, 0, 4, quad, 4, 0);
    device.AppendMeshToBatch(Matrix4x4f::identity, vertices.source, 4, 4, next, 4, 0);
    device.SubmitBatch(0);

    ASSERT_EQ(1u, Draws().size());
    EXPECT_NE(std::string::npos, Draws()[0].find("ranges=0:0+12"));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), BufferValues<uint16_t>(2, 12));
    // Primitives are counted as drawn, two triangles for each quad.
    EXPECT_EQ(4, device.GetStats().Counters().batchedPrimitives);
}

TEST_F(DynamicBatchingTest, TheBatchDrawsUnderAnIdentityWorldMatrixWithWorldSpaceVertices)
{
    PositionVertices vertices(3);
    const uint16_t triangle[3] = {0, 1, 2};
    Matrix4x4f moved = Matrix4x4f::identity;
    // Row 1, column 3 is the y translation, so this matrix lifts a mesh by 5.
    moved.Get(1, 3) = 5.0f;
    // Gives the device a world matrix other than identity beforehand, so the check below proves
    // that the batch replaced it. Drawing already transformed vertices under this one would move
    // them twice.
    device.SetWorldMatrix(moved);
    device.BeginBatch(PositionBindings(), 1, 12, nullptr, 6, 6, GfxPrimitiveType::Triangles);
    device.AppendMeshToBatch(Matrix4x4f::identity, vertices.source, 0, 3, triangle, 3, 0);
    device.AppendMeshToBatch(moved, vertices.source, 0, 3, triangle, 3, 0);
    device.SubmitBatch(0);

    EXPECT_EQ(0, std::memcmp(&Matrix4x4f::identity, &device.GetWorldMatrix(), sizeof(Matrix4x4f)));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 4, 5}), BufferValues<uint16_t>(2, 6));
    const std::vector<float> written = BufferValues<float>(1, 18);
    ASSERT_EQ(18u, written.size());
    EXPECT_EQ(0.0f, written[4]);
    // Float 13 is the y of vertex 4, the second mesh's vertex 1: 4 * 3 + 1. The same vertex of the
    // unmoved mesh, at float 4, stays at 0.
    EXPECT_EQ(5.0f, written[13]);
    EXPECT_EQ(2.0f, written[15]);
}

TEST_F(DynamicBatchingTest, AMeshThatDoesNotFitIsRefusedAndTheRestDraws)
{
    PositionVertices vertices(8);
    const uint16_t triangle[3] = {0, 1, 2};
    // Room for 4 vertices and 6 indices: the second triangle's indices would fit, but its vertices
    // would make 6.
    device.BeginBatch(PositionBindings(), 1, 12, nullptr, 4, 6, GfxPrimitiveType::Triangles);
    device.AppendMeshToBatch(Matrix4x4f::identity, vertices.source, 0, 3, triangle, 3, 0);
    device.AppendMeshToBatch(Matrix4x4f::identity, vertices.source, 0, 3, triangle, 3, 0);
    device.SubmitBatch(0);
    ASSERT_EQ(1u, s_BatchErrors.size());
    EXPECT_NE(std::string::npos, s_BatchErrors[0].find("Dynamic batch overflow"));
    ASSERT_EQ(1u, Draws().size());
    // The refused mesh leaves nothing behind, so the draw covers the 3 indices of the first.
    EXPECT_NE(std::string::npos, Draws()[0].find("ranges=0:0+3"));
    EXPECT_EQ(1, device.GetStats().Counters().batchedMeshes);

    // Without a begun batch, appends and the submit do nothing.
    device.ClearCalls();
    device.AppendMeshToBatch(Matrix4x4f::identity, vertices.source, 0, 3, triangle, 3, 0);
    device.SubmitBatch(0);
    EXPECT_TRUE(Draws().empty());
    // Still 1 from the batch above: clearing the calls does not reset the statistics, and a submit
    // without a batch adds nothing.
    EXPECT_EQ(1, device.GetStats().Counters().batches);
}

// One source layout of the kernel comparison: the input stride, normal and tangent offsets
// (-1 none), the copied bytes and where they start, and whether the kernels serve it.
struct KernelCase
{
    // Distance in bytes between source vertices. It can exceed the bytes used, as in the 64-byte
    // case, which writes 60 per vertex and drops a gap of 4.
    uint32_t stride;
    int32_t normalOffset;
    int32_t tangentOffset;
    uint32_t extraBytes;
    uint32_t extraOffset;
    // False where the vector version must decline and return false, leaving the work to the
    // reference loop.
    bool vectorServes;
};

// Runs both versions on the same random input and compares the output bytes, so even a difference
// in rounding fails. Each layout runs with and without renormalizing.
TEST(DynamicBatchingKernels, MatchTheReferenceLoopBitForBitWhereTheyServe)
{
    const KernelCase cases[] = {
        {12, -1, -1, 0, 0, true},      // position
        {24, 12, -1, 0, 0, true},      // position, normal
        {36, 12, -1, 12, 24, true},    // position, normal, colour, uv0
        {48, 12, 32, 8, 24, true},     // position, normal, uv0, tangent
        {64, 12, 48, 20, 24, true},    // position, normal, colour, two uv pairs, tangent
        {20, -1, -1, 8, 12, true},     // position, uv0
        {52, 12, -1, 24, 24, false},   // float colour and uv0: more than the kernels copy
        {40, -1, 24, 12, 12, false},   // a tangent without a normal
        {30, 12, -1, 6, 24, false},    // copied bytes not whole words
    };
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    Matrix4x4f matrix;
    for (int32_t i = 0; i < 16; ++i)
        matrix.GetPtr()[i] = value(random);
    // An odd count leaves vertices over for any kernel that works on groups of 2, 4 or 8, so the
    // remainder is tested too.
    constexpr uint32_t kCount = 37;
    for (const KernelCase& c : cases)
    {
        // Counts floats, with one extra to cover the rounding down: 30 * 37 = 1110 bytes would
        // give 277 floats or 1108 bytes, and the extra one makes it 1112.
        std::vector<float> source(c.stride * kCount / 4 + 1);
        for (float& f : source)
            f = value(random);
        const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
        // The packed output size: position, normal if there is one, copied bytes, then 16 bytes
        // for a tangent. The 48-byte layout gives 12 + 12 + 8 + 16 = 48.
        const uint32_t outStride = 12 + (c.normalOffset >= 0 ? 12 : 0) + c.extraBytes + (c.tangentOffset >= 0 ? 16 : 0);
        for (uint32_t flags : {0u, uint32_t(DynamicBatching::kRenormalize)})
        {
            // Both buffers start with the same filler and have 4 spare bytes at the end, so writes
            // past the last vertex or in a declined call become visible.
            std::vector<uint8_t> reference(outStride * kCount + 4, 0xCD);
            std::vector<uint8_t> vector(outStride * kCount + 4, 0xCD);
            DynamicBatching::TransformVertices(reference.data(), matrix, kCount, bytes, c.normalOffset, c.tangentOffset,
                                               c.stride, c.extraBytes, c.extraOffset, flags);
            const bool served = DynamicBatching::TransformVerticesVector(vector.data(), matrix, kCount, bytes, c.normalOffset,
                                                                         c.tangentOffset, c.stride, c.extraBytes,
                                                                         c.extraOffset, flags);
            EXPECT_EQ(c.vectorServes, served) << "stride " << c.stride;
            // A declined call must leave the output untouched, so the filler is expected in full.
            if (served)
                EXPECT_EQ(reference, vector) << "stride " << c.stride << " flags " << flags;
            else
                EXPECT_EQ(std::vector<uint8_t>(outStride * kCount + 4, 0xCD), vector);
            // Nothing is written past the last output vertex.
            EXPECT_EQ(0xCD, reference[outStride * kCount]);
        }
    }
}

TEST(DynamicBatchingKernels, WriteVerticesPacksTheRequestedChannelsInWorldSpace)
{
    // position, normal, colour (4 bytes), uv0: 36 bytes per vertex.
    struct Vertex
    {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float uv[2];
    };
    const Vertex vertices[2] = {{{1, 2, 3}, {0, 0, 2}, {1, 2, 3, 4}, {0.5f, 0.25f}},
                                {{4, 5, 6}, {0, 2, 0}, {5, 6, 7, 8}, {0.75f, 1.0f}}};
    BatchVertexSource source;
    source.data = reinterpret_cast<const uint8_t*>(vertices);
    source.stride = sizeof(Vertex);
    // The second value is the channel's byte offset in the vertex and the last its number of
    // components, matching the struct above.
    source.layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
    source.layout.channels[kVertexChannelNormal] = ChannelInfo{0, 12, 0, 3};
    source.layout.channels[kVertexChannelColor] = ChannelInfo{0, 24, 2, 4};
    source.layout.channels[kVertexChannelTexCoord0] = ChannelInfo{0, 28, 0, 2};
    Matrix4x4f matrix = Matrix4x4f::identity;
    // Moves x by 10, which positions must show and normals must ignore.
    matrix.Get(0, 3) = 10.0f;
    // Without the normal: position, colour, uv0 (24 bytes); the normals renormalised otherwise.
    const uint32_t channels = 1u << kVertexChannelPosition | 1u << kVertexChannelColor | 1u << kVertexChannelTexCoord0;
    // 12 bytes of position, 4 of colour and 8 of uv0. Adding bit 2u brings in the normal and 12
    // more bytes.
    EXPECT_EQ(24u, DynamicBatching::GetOutputStride(source.layout, channels));
    EXPECT_EQ(36u, DynamicBatching::GetOutputStride(source.layout, channels | 2u));
    uint8_t out[24] = {};
    // Writes one vertex starting from vertex 1, so the source is read from there while the output
    // begins at 0. Its x becomes 4 + 10 = 14.
    DynamicBatching::WriteVertices(out, matrix, source, 1, 1, channels, 0);
    float position[3];
    std::memcpy(position, out, 12);
    EXPECT_EQ(14.0f, position[0]);
    EXPECT_EQ(0, std::memcmp(out + 12, vertices[1].color, 4));
    EXPECT_EQ(0, std::memcmp(out + 16, vertices[1].uv, 8));

    uint8_t withNormals[72] = {};
    DynamicBatching::WriteVertices(withNormals, matrix, source, 0, 2, channels | 2u, DynamicBatching::kRenormalize);
    float normal[3];
    // Skips the first 36-byte vertex and the second one's position. The source normal (0, 2, 0)
    // has length 2 and must come out as (0, 1, 0).
    std::memcpy(normal, withNormals + 36 + 12, 12);
    EXPECT_EQ(0.0f, normal[0]);
    EXPECT_EQ(1.0f, normal[1]);
    // With the normal present, uv0 moves from byte 16 to byte 28 of the vertex: 12 + 12 + 4.
    EXPECT_EQ(0, std::memcmp(withNormals + 36 + 28, vertices[1].uv, 8));
}
} // namespace
