// Immediate mode: begin/end drawing emulated on top of buffers, 768 vertices per draw.
#include <cstring>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/GfxDevice/QuadIndexBuffer.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Byte offsets into ImmediateVertex, which is copied whole into the buffer, so they must follow
// its layout. Each is the previous offset plus four bytes per float: colour at 24 with 4 floats
// puts the first texture coordinate at 40.
const uint8_t kImmediateChannelOffsets[kVertexChannelCount] = {0, 12, 24, 40, 52, 64, 76, 0};
// Floats per channel; the 0 in the last entry leaves that channel out.
const uint8_t kImmediateChannelDimensions[kVertexChannelCount] = {3, 3, 4, 3, 3, 3, 3, 0};

struct ImmediateShapePoint
{
    float x, y, z;
};

// The dodecahedron enclosing a unit sphere: rings t, u, l, b of five corners each.
const ImmediateShapePoint kDodecahedronCorners[20] = {
    {0.607f, 0.0f, 0.795f},    {0.188f, 0.577f, 0.795f},  {-0.491f, 0.357f, 0.795f}, {-0.491f, -0.357f, 0.795f},
    {0.188f, -0.577f, 0.795f}, {0.982f, 0.0f, 0.188f},    {0.304f, 0.934f, 0.188f},  {-0.795f, 0.577f, 0.188f},
    {-0.795f, -0.577f, 0.188f}, {0.304f, -0.934f, 0.188f}, {0.795f, 0.577f, -0.188f}, {-0.304f, 0.934f, -0.188f},
    {-0.982f, 0.0f, -0.188f},  {-0.304f, -0.934f, -0.188f}, {0.795f, -0.577f, -0.188f}, {0.491f, 0.357f, -0.795f},
    {-0.188f, 0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f},  {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f}};

// The order must match the rows of kDodecahedronCorners: t is 0 to 4, u 5 to 9, l 10 to 14 and b
// 15 to 19.
enum : uint8_t
{
    kDodecaT0 = 0, kDodecaT1, kDodecaT2, kDodecaT3, kDodecaT4, kDodecaU0, kDodecaU1, kDodecaU2, kDodecaU3, kDodecaU4, kDodecaL0, kDodecaL1, kDodecaL2, kDodecaL3, kDodecaL4, kDodecaB0, kDodecaB1, kDodecaB2, kDodecaB3, kDodecaB4
};

// Corners run around each face's edge, which the triangle fan in DrawImmediateShape depends on.
const uint8_t kDodecahedronFaces[12][5] = {
    {kDodecaT0, kDodecaT1, kDodecaT2, kDodecaT3, kDodecaT4}, {kDodecaT0, kDodecaU0, kDodecaL0, kDodecaU1, kDodecaT1}, {kDodecaT1, kDodecaU1, kDodecaL1, kDodecaU2, kDodecaT2}, {kDodecaT2, kDodecaU2, kDodecaL2, kDodecaU3, kDodecaT3},
    {kDodecaT3, kDodecaU3, kDodecaL3, kDodecaU4, kDodecaT4}, {kDodecaT4, kDodecaU4, kDodecaL4, kDodecaU0, kDodecaT0}, {kDodecaB0, kDodecaB1, kDodecaL1, kDodecaU1, kDodecaL0}, {kDodecaB1, kDodecaB2, kDodecaL2, kDodecaU2, kDodecaL1},
    {kDodecaB2, kDodecaB3, kDodecaL3, kDodecaU3, kDodecaL2}, {kDodecaB3, kDodecaB4, kDodecaL4, kDodecaU4, kDodecaL3}, {kDodecaB4, kDodecaB0, kDodecaL0, kDodecaU0, kDodecaL4}, {kDodecaB0, kDodecaB4, kDodecaB3, kDodecaB2, kDodecaB1}};

// The corners above lie at distance 1 from the centre, so the faces are nearer than that. This
// ratio of corner distance to face distance moves the faces out to 1.
const float kDodecahedronRadiusScale = 1.258408f;
}

// Incomplete primitives are dropped: 7 vertices make 1 quad. A strip that is too short gives zero
// or less (an empty triangle strip gives -2), so callers test for more than 0.
int32_t ImmediatePrimitiveCount(int32_t mode, int32_t vertices)
{
    switch (mode)
    {
        case kPrimitiveTriangles: return vertices / 3;
        case kPrimitiveTriangleStrip: return vertices - 2;
        case kPrimitiveQuads: return vertices / 4;
        case kPrimitiveLines: return vertices / 2;
        case kPrimitiveLineStrip: return vertices - 1;
        default: return vertices;
    }
}

// Sets up the bindings and layout that later batches start from. With generic attributes the
// inputs are numbered in sequence: position 0, normal 1, colour 2, texture coordinates 3 to 6.
void ImmediateModeData::Init(GfxDevice& owner)
{
    device = &owner;
    const DeviceCapabilities& caps = owner.GetCapabilities();
    useDynamicVBO = caps.immediateUsesDynamicVBO;
    const bool generic = caps.usesGenericVertexAttributes;
    defaultBindings.Init();
    defaultBindings.Bind(kVertexChannelPosition, generic ? kVertexInputGeneric0 : kVertexInputPosition);
    defaultBindings.Bind(kVertexChannelNormal, generic ? kVertexInputGeneric0 + 1 : kVertexInputNormal);
    defaultBindings.Bind(kVertexChannelColor, generic ? kVertexInputGeneric0 + 2 : kVertexInputColor);
    for (int32_t n = 0; n < 4; ++n)
        defaultBindings.Bind(kVertexChannelTexCoord0 + n, generic ? kVertexInputGeneric0 + 3 + n : kVertexInputTexCoord0 + n);
    bindings = defaultBindings;
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
        layout.channels[channel] = ChannelInfo{0, kImmediateChannelOffsets[channel], 0, kImmediateChannelDimensions[channel]};
    ResetCurrentVertex();
    stripContinuation = current;
}

// Colour starts as opaque white and the rest as zero, so vertices given no colour are drawn white.
void ImmediateModeData::ResetCurrentVertex()
{
    std::memset(&current, 0, sizeof(current));
    for (float& c : current.color)
        c = 1.0f;
}

// Opens space for the next batch. A null writePointer afterwards means no batch is open, and
// ImmediateAddVertex and ImmediateFinish then do nothing.
void GfxDevice::ImmediateBeginWriting()
{
    ImmediateModeData& data = *m_Immediate;
    if (data.useDynamicVBO)
    {
        DynamicVBO& vbo = GetDynamicVBO();
        data.writePointer = vbo.GetChunk(sizeof(ImmediateVertex), kImmediateMaxVertices, 0, data.mode, &data.chunk)
                                ? static_cast<uint8_t*>(data.chunk.vertexPointer)
                                : nullptr;
        return;
    }
    data.writePointer =
        data.vertexBuffer != nullptr ? static_cast<uint8_t*>(BeginBufferWrite(data.vertexBuffer, 0, 0)) : nullptr;
}

void GfxDevice::ImmediateStart(GfxPrimitiveType mode, const VertexInputBindings* bindings)
{
    ImmediateModeData& data = *m_Immediate;
    // A batch is already open: it keeps its mode and bindings, and this start is ignored.
    if (data.writePointer != nullptr)
        return;
    if (!data.useDynamicVBO && data.vertexBuffer == nullptr)
    {
        // Created on first use and kept for later batches; the null data reserves the size without
        // filling it.
        data.vertexBuffer = NewVertexBuffer();
        if (data.vertexBuffer != nullptr)
            WriteBufferData(data.vertexBuffer, GfxBufferMode::Dynamic, 0, kImmediateBufferSize, nullptr);
    }
    data.bindings = bindings != nullptr ? *bindings : data.defaultBindings;
    // Set before ImmediateBeginWriting, which passes the mode to the dynamic VBO.
    data.mode = int32_t(mode);
    data.vertexCount = 0;
    ImmediateBeginWriting();
    // Normals, colours and texture coordinates set before the start are lost here, so set them
    // after it.
    data.ResetCurrentVertex();
}

void GfxDevice::ImmediateSetNormal(float x, float y, float z)
{
    float* n = m_Immediate->current.normal;
    n[0] = x, n[1] = y, n[2] = z;
}

void GfxDevice::ImmediateSetColor(float r, float g, float b, float a)
{
    float* c = m_Immediate->current.color;
    c[0] = r, c[1] = g, c[2] = b, c[3] = a;
}

void GfxDevice::ImmediateSetTexCoordAll(float s, float t, float r)
{
    for (int32_t unit = 0; unit < 4; ++unit)
        ImmediateSetTexCoord(unit, s, t, r);
}

void GfxDevice::ImmediateSetTexCoord(int32_t unit, float s, float t, float r)
{
    // A unit outside 0 to 3 would write past the four texture coordinates.
    if (unit < 0 || unit > 3)
        return;
    float* uv = m_Immediate->current.texCoords[unit];
    uv[0] = s, uv[1] = t, uv[2] = r;
}

// Copies the whole current vertex, so attributes carry over to later vertices until they are
// changed. A full buffer is drawn at once and writing goes on in a new one.
void GfxDevice::ImmediateAddVertex(float x, float y, float z)
{
    ImmediateModeData& data = *m_Immediate;
    if (data.writePointer == nullptr)
        return;
    float* p = data.current.position;
    p[0] = x, p[1] = y, p[2] = z;
    std::memcpy(data.writePointer + size_t(data.vertexCount) * sizeof(ImmediateVertex), &data.current,
                sizeof(ImmediateVertex));
    ++data.vertexCount;
    const bool strip = data.mode == kPrimitiveTriangleStrip;
    // Keeps the second-to-last vertex of a full buffer; the last one is still in current when the
    // buffer is drawn.
    if (strip && data.vertexCount == int32_t(kImmediateMaxVertices) - 1)
        data.stripContinuation = data.current;
    if (data.vertexCount < int32_t(kImmediateMaxVertices))
        return;
    // 768 divides by 2, 3 and 4, so line, triangle and quad lists are never split inside a
    // primitive.
    ImmediateDraw();
    data.vertexCount = 0;
    ImmediateBeginWriting();
    if (strip && data.writePointer != nullptr)
    {
        // The next strip triangle needs the two vertices before it, so they open the new buffer.
        // The full buffer held 766 triangles, an even number, so the winding order continues
        // unchanged.
        std::memcpy(data.writePointer, &data.stripContinuation, sizeof(ImmediateVertex));
        std::memcpy(data.writePointer + sizeof(ImmediateVertex), &data.current, sizeof(ImmediateVertex));
        data.vertexCount = 2;
    }
}

// Closes the write and draws what was added, but leaves writePointer alone; the caller must reopen
// or clear it.
void GfxDevice::ImmediateDraw()
{
    ImmediateModeData& data = *m_Immediate;
    const int32_t primitives = ImmediatePrimitiveCount(data.mode, data.vertexCount);
    VertexChannelLayout used = data.layout;
    // Channels without a binding are emptied, so the vertex declaration describes only the bound
    // ones.
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
        if ((data.bindings.channelMask & (1u << channel)) == 0)
            used.channels[channel] = ChannelInfo{0, 0, 0, 0};
    VertexDeclaration* declaration = LookupVertexDeclaration(used);
    // Bits 0 to 6, the seven channels with a non-zero dimension.
    const uint32_t available = 0x7fu;
    if (data.useDynamicVBO)
    {
        DynamicVBO& vbo = GetDynamicVBO();
        // Released with the count really written, and also when there is nothing to draw, so the
        // chunk is not left open.
        vbo.ReleaseChunk(data.chunk, uint32_t(data.vertexCount), 0);
        if (primitives > 0)
            vbo.DrawChunk(data.chunk, data.bindings, available, declaration, nullptr, 0);
        data.chunk = DynamicVBOChunkHandle();
        return;
    }
    // Ends the write before the early return, so an empty batch does not leave the buffer mapped.
    EndBufferWrite(data.vertexBuffer, uint32_t(data.vertexCount) * sizeof(ImmediateVertex));
    if (primitives <= 0)
        return;
    const VertexStreamSource stream{data.vertexBuffer, sizeof(ImmediateVertex), 0};
    DrawBuffersRange range{data.mode, 0, 0, 0, 0, uint32_t(data.vertexCount), 0, 0};
    GfxBuffer* indexBuffer = nullptr;
    if (data.mode == kPrimitiveQuads && !m_Caps.hasNativeQuads)
    {
        if (data.quadIndexBuffer == nullptr)
            data.quadIndexBuffer = QuadIndexBuffer::Create(*this);
        indexBuffer = data.quadIndexBuffer;
        range.topology = kPrimitiveTriangles;
        // Two triangles for each whole quad: 10 vertices give 10 / 4 * 6 = 12 indices, and the 2
        // spare vertices are not drawn.
        range.indexCount = uint32_t(data.vertexCount) / 4 * 6;
    }
    DrawFromBuffers(indexBuffer, &stream, 1, &range, 1, declaration, data.bindings);
}

void GfxDevice::ImmediateFinish()
{
    ImmediateModeData& data = *m_Immediate;
    if (data.writePointer == nullptr)
        return;
    ImmediateDraw();
    // Marks the batch as closed; without this the next ImmediateStart would return early.
    data.writePointer = nullptr;
    data.vertexCount = 0;
}

// For a cube, size is half the edge; for a sphere, it is the radius of the ball that the
// dodecahedron encloses. The shapes take 24 and 108 vertices, so either fits in one buffer.
void GfxDevice::DrawImmediateShape(ImmediateShape shape, float x, float y, float z, float size)
{
    if (shape == ImmediateShape::Cube)
    {
        // Each face: the fixed axis and its sign, then the four corners as signs of the other two.
        struct BoxFace
        {
            int axis;
            float sign;
            float corners[4][2];
        };
        static const BoxFace kFaces[6] = {
            {2, -1.0f, {{+1, -1}, {-1, -1}, {-1, +1}, {+1, +1}}}, {2, +1.0f, {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}}},
            {0, -1.0f, {{+1, -1}, {-1, -1}, {-1, +1}, {+1, +1}}}, {0, +1.0f, {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}}},
            {1, -1.0f, {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}}}, {1, +1.0f, {{+1, -1}, {-1, -1}, {-1, +1}, {+1, +1}}}};
        ImmediateStart(GfxPrimitiveType::Quads, nullptr);
        ImmediateSetNormal(0.0f, 0.0f, 0.0f);
        const float centre[3] = {x, y, z};
        for (const BoxFace& face : kFaces)
        {
            // The two varying axes in order: x, y for a z face; y, z for an x face; x, z for a y face.
            const int first = face.axis == 0 ? 1 : 0;
            const int second = face.axis == 2 ? 1 : 2;
            for (const auto& corner : face.corners)
            {
                float p[3];
                // With centre z 5 and size 2, the first face lies at z = 3, and its first corner
                // is at x + 2, y - 2.
                p[face.axis] = centre[face.axis] + face.sign * size;
                p[first] = centre[first] + corner[0] * size;
                p[second] = centre[second] + corner[1] * size;
                ImmediateAddVertex(p[0], p[1], p[2]);
            }
        }
        ImmediateFinish();
        return;
    }
    if (shape == ImmediateShape::Sphere)
    {
        const float r = size * kDodecahedronRadiusScale;
        ImmediateStart(GfxPrimitiveType::Triangles, nullptr);
        ImmediateSetNormal(0.0f, 0.0f, 0.0f);
        for (const auto& face : kDodecahedronFaces)
        {
            // Splits the pentagon into a fan around its first corner: 0 1 2, 0 2 3 and 0 3 4.
            for (int fan = 1; fan <= 3; ++fan)
            {
                for (uint8_t corner : {face[0], face[fan], face[fan + 1]})
                {
                    const ImmediateShapePoint& c = kDodecahedronCorners[corner];
                    ImmediateAddVertex(x + c.x * r, y + c.y * r, z + c.z * r);
                }
            }
        }
        ImmediateFinish();
        return;
    }
    ErrorString("Unknown ImmediateShape");
}
