// Immediate mode on the recording device: draws of at most 768 vertices with strip
// continuation, quads through the shared quad index buffer, the dynamic-VBO path and shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/GfxDevice/QuadIndexBuffer.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Keeps only the draws, as text. In "ib=2 streams=1/88 ranges=0:0+12@0/0+8" buffer 2 holds the
// indices, buffer 1 holds vertices of 88 bytes, and 12 indices are drawn over 8 vertices; "ib=-"
// is a draw without indices.
std::vector<std::string> DrawCalls(const RecordingGfxDevice& device)
{
    return device.CallsStartingWith("DrawFromBuffers");
}

// Copies the vertex out of the raw bytes, which avoids alignment trouble. It sees what the buffer
// holds now, so after several draws from one buffer only the last write can be read. The buffer
// must exist and the index must lie inside it.
ImmediateVertex VertexAt(const RecordingGfxDevice& device, int32_t bufferId, size_t index)
{
    ImmediateVertex v;
    std::memcpy(&v, device.FindBuffer(bufferId)->bytes.data() + index * sizeof(ImmediateVertex), sizeof(v));
    return v;
}

// The first 768 vertices fill one draw. A strip needs its last two vertices again to go on without
// a gap, so the second draw has 2 + (1000 - 768) = 234.
TEST(ImmediateMode, AStripOf1000VerticesDraws768ThenContinuesWith234)
{
    RecordingGfxDevice device;
    device.ImmediateStart(GfxPrimitiveType::TriangleStrip, nullptr);
    for (int i = 0; i < 1000; ++i)
    {
        // The colour carries the vertex number too, so a mix-up between position and colour at the
        // split would show.
        device.ImmediateSetColor(float(i), 0, 0, 1);
        device.ImmediateAddVertex(float(i), 0, 0);
    }
    device.ImmediateFinish();
    EXPECT_EQ((std::vector<std::string>{"DrawFromBuffers ib=- streams=1/88 ranges=1:0+0@0/0+768",
                                        "DrawFromBuffers ib=- streams=1/88 ranges=1:0+0@0/0+234"}),
              DrawCalls(device));
    // The second draw starts with the 767th and 768th vertices, then vertex 769 on.
    EXPECT_EQ(766.0f, VertexAt(device, 1, 0).position[0]);
    EXPECT_EQ(767.0f, VertexAt(device, 1, 1).position[0]);
    EXPECT_EQ(768.0f, VertexAt(device, 1, 2).position[0]);
    EXPECT_EQ(768.0f, VertexAt(device, 1, 2).color[0]);
    // The last of the 234 vertices: 766 + 233 = 999.
    EXPECT_EQ(999.0f, VertexAt(device, 1, 233).position[0]);
    // Room is taken for a full draw: 768 vertices of 88 bytes are 67584 bytes.
    EXPECT_EQ("WriteBufferData 1 mode=1 size=67584", device.calls[1]);
}

TEST(ImmediateMode, QuadsWithoutNativeQuadsUseTheSharedQuadIndexBuffer)
{
    // With default options quads are drawn as indexed triangles, six indices for four vertices, so
    // 8 vertices give 12 indices and 4 give 6. Both draws name index buffer 2, which shows that it
    // is reused.
    RecordingGfxDevice device;
    device.ImmediateStart(GfxPrimitiveType::Quads, nullptr);
    for (int i = 0; i < 8; ++i)
        device.ImmediateAddVertex(float(i), 1, 2);
    device.ImmediateFinish();
    device.ImmediateStart(GfxPrimitiveType::Quads, nullptr);
    for (int i = 0; i < 4; ++i)
        device.ImmediateAddVertex(float(i), 1, 2);
    device.ImmediateFinish();
    EXPECT_EQ((std::vector<std::string>{"DrawFromBuffers ib=2 streams=1/88 ranges=0:0+12@0/0+8",
                                        "DrawFromBuffers ib=2 streams=1/88 ranges=0:0+6@0/0+4"}),
              DrawCalls(device));
    const RecordingBuffer* quads = device.FindBuffer(2);
    // 768 vertices make 192 quads, and 192 * 6 indices of 2 bytes are 2304 bytes.
    ASSERT_EQ(2304u, quads->bytes.size());
    std::vector<uint16_t> indices(kQuadIndexBufferIndices);
    std::memcpy(indices.data(), quads->bytes.data(), 2304);
    // Each quad repeats the pattern 1, 2, 0, 2, 3, 0 with 4 added per quad. The last one starts at
    // 191 * 4 = 764, so the buffer covers exactly one full draw.
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}), std::vector<uint16_t>(indices.begin(), indices.begin() + 12));
    EXPECT_EQ((std::vector<uint16_t>{765, 766, 764, 766, 767, 764}), std::vector<uint16_t>(indices.end() - 6, indices.end()));

    RecordingGfxDeviceOptions native;
    // With native quads the four vertices go out as they are, without an index buffer.
    native.nativeQuads = true;
    RecordingGfxDevice nativeDevice(native);
    nativeDevice.ImmediateStart(GfxPrimitiveType::Quads, nullptr);
    for (int i = 0; i < 4; ++i)
        nativeDevice.ImmediateAddVertex(0, 0, 0);
    nativeDevice.ImmediateFinish();
    EXPECT_EQ(std::vector<std::string>{"DrawFromBuffers ib=- streams=1/88 ranges=2:0+0@0/0+4"}, DrawCalls(nativeDevice));
}

TEST(ImmediateMode, TheCurrentVertexIsWrittenAsSetAndUnit4IsIgnored)
{
    RecordingGfxDevice device;
    device.ImmediateStart(GfxPrimitiveType::Triangles, nullptr);
    device.ImmediateSetNormal(0, 1, 0);
    // Sets all units at once; the call after it replaces unit 2 alone, so units 0 and 3 keep these
    // values.
    device.ImmediateSetTexCoordAll(0.5f, 0.25f, 0);
    device.ImmediateSetTexCoord(2, 9, 8, 7);
    device.ImmediateSetTexCoord(4, 100, 100, 100);
    // A negative unit is dropped in the same way as one past the last.
    device.ImmediateSetTexCoord(-1, 100, 100, 100);
    device.ImmediateAddVertex(1, 2, 3);
    device.ImmediateAddVertex(4, 5, 6);
    // Two vertices make no triangle: nothing is drawn, the write still ends.
    device.ImmediateFinish();
    EXPECT_TRUE(DrawCalls(device).empty());
    EXPECT_EQ("EndBufferWrite 1 176", device.calls.back());
    // Reads the second vertex, which was added without setting anything again: normal and texture
    // coordinates carry over from one vertex to the next. The colour was not set at all, so its
    // alpha of 1 is the starting value.
    const ImmediateVertex v = VertexAt(device, 1, 1);
    EXPECT_EQ(4.0f, v.position[0]);
    EXPECT_EQ(1.0f, v.normal[1]);
    EXPECT_EQ(1.0f, v.color[3]);
    EXPECT_EQ(0.5f, v.texCoords[0][0]);
    EXPECT_EQ(9.0f, v.texCoords[2][0]);
    EXPECT_EQ(0.25f, v.texCoords[3][1]);
    // Vertices outside a primitive are dropped.
    device.ClearCalls();
    // ImmediateFinish closed the primitive, so neither this vertex nor a second finish may reach
    // the device.
    device.ImmediateAddVertex(0, 0, 0);
    device.ImmediateFinish();
    EXPECT_TRUE(device.calls.empty());
}

TEST(ImmediateMode, TheDynamicVBOPathRequestsOneChunkPerDraw)
{
    RecordingGfxDeviceOptions options;
    options.immediateUsesDynamicVBO = true;
    RecordingGfxDevice device(options);
    device.ImmediateStart(GfxPrimitiveType::Quads, nullptr);
    for (int i = 0; i < 8; ++i)
        device.ImmediateAddVertex(float(i), 0, 0);
    device.ImmediateFinish();
    // The chunk's quads turn into triangle indices at release.
    EXPECT_EQ(std::vector<std::string>{"DrawFromBuffers ib=2 streams=1/88 ranges=0:0+12@0/0+8"}, DrawCalls(device));
    const RecordingBuffer* indices = device.FindBuffer(2);
    std::vector<uint16_t> written(12);
    std::memcpy(written.data(), indices->bytes.data(), 24);
    // The corner order differs from the shared quad buffer, which starts 1, 2, 0, 2, 3, 0, but the
    // triangles and their winding are the same.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), written);
}

TEST(ImmediateMode, TheBoxAndTheDodecahedronHaveTheirCorners)
{
    RecordingGfxDevice device;
    // The size reaches to each side of the centre: 10 with size 2 spans 8 to 12. Six faces of four
    // corners give 24 vertices and 36 indices.
    device.DrawImmediateShape(ImmediateShape::Cube, 10, 20, 30, 2);
    EXPECT_EQ(std::vector<std::string>{"DrawFromBuffers ib=2 streams=1/88 ranges=0:0+36@0/0+24"}, DrawCalls(device));
    const float expectedBox[24][3] = {
        {12, 18, 28}, {8, 18, 28}, {8, 22, 28}, {12, 22, 28}, {8, 18, 32}, {12, 18, 32}, {12, 22, 32}, {8, 22, 32},
        {8, 22, 28},  {8, 18, 28}, {8, 18, 32}, {8, 22, 32},  {12, 18, 28}, {12, 22, 28}, {12, 22, 32}, {12, 18, 32},
        {8, 18, 28},  {12, 18, 28}, {12, 18, 32}, {8, 18, 32}, {12, 22, 28}, {8, 22, 28}, {8, 22, 32}, {12, 22, 32}};
    for (size_t i = 0; i < 24; ++i)
    {
        // The corners are small whole numbers, which floats hold exactly, so plain equality is
        // enough here.
        const ImmediateVertex v = VertexAt(device, 1, i);
        EXPECT_EQ(expectedBox[i][0], v.position[0]) << i;
        EXPECT_EQ(expectedBox[i][1], v.position[1]) << i;
        EXPECT_EQ(expectedBox[i][2], v.position[2]) << i;
        EXPECT_EQ(0.0f, v.normal[0] + v.normal[1] + v.normal[2]);
    }
    device.ClearCalls();
    device.DrawImmediateShape(ImmediateShape::Sphere, 0, 0, 0, 1);
    // Twelve five-sided faces, each a fan of three triangles, give 12 * 3 * 3 = 108 vertices
    // without indices.
    EXPECT_EQ(std::vector<std::string>{"DrawFromBuffers ib=- streams=1/88 ranges=0:0+0@0/0+108"}, DrawCalls(device));
    // The corner directions below have a length of about 1, so this is the distance of the corners
    // at size 1. It puts the top face at z = 0.795 * 1.258408, about 1.0.
    const float r = 1.258408f;
    // The first fan triangle of the top face is (t0, t1, t2); the last face ends with (b0, b2, b1).
    const ImmediateVertex first = VertexAt(device, 1, 0);
    EXPECT_FLOAT_EQ(0.607f * r, first.position[0]);
    EXPECT_FLOAT_EQ(0.795f * r, first.position[2]);
    const ImmediateVertex third = VertexAt(device, 1, 2);
    EXPECT_FLOAT_EQ(-0.491f * r, third.position[0]);
    EXPECT_FLOAT_EQ(0.357f * r, third.position[1]);
    const ImmediateVertex last = VertexAt(device, 1, 107);
    EXPECT_FLOAT_EQ(-0.188f * r, last.position[0]);
    EXPECT_FLOAT_EQ(0.577f * r, last.position[1]);
    EXPECT_FLOAT_EQ(-0.795f * r, last.position[2]);
}

// At file scope because the lambda that fills it may capture nothing if it is to convert to a
// plain callback pointer.
std::vector<std::string> s_ShapeErrors;

TEST(ImmediateMode, AnUnknownShapeLogsAndDrawsNothing)
{
    s_ShapeErrors.clear();
    // Held in a variable so that registering and unregistering use the same function.
    auto record = [](const char* message, const char*, LogType, bool) { s_ShapeErrors.push_back(message); };
    RegisterLogMessageCallback(record);
    RecordingGfxDevice device;
    device.DrawImmediateShape(ImmediateShape(2), 0, 0, 0, 1);
    UnregisterLogMessageCallback(record);
    EXPECT_EQ(std::vector<std::string>{"Unknown ImmediateShape"}, s_ShapeErrors);
    // Not even a buffer write was begun: the shape is rejected before the device is touched.
    EXPECT_TRUE(device.calls.empty());
}
}
