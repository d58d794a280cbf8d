// The device side of dynamic batching: one dynamic-VBO chunk filled with the rebased indices
// and world-space vertices of several meshes, then drawn once.
#include <chrono>

#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Utilities/Logging.h"

namespace gfxdevicebatch
{
// Nanoseconds from a monotonic clock, so the duration SubmitBatch computes is not disturbed by
// changes to the system time.
uint64_t NowTicks()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// What the indices of a mesh take in the batch: strips after the first add the two joining
// indices, odd strips repeat their last one.
uint32_t AppendedIndexCount(int32_t topology, uint32_t indexCount, bool first)
{
    if (topology != kPrimitiveTriangleStrip || indexCount == 0)
        return indexCount;
    // Rounding odd strips up keeps the running total even, so each strip starts on an even
    // position and keeps its winding. Two strips of 5 indices take 6, then 2 + 5 + 1 = 8. The
    // result must match what AppendMeshToBatch writes.
    return indexCount + (first ? 0 : 2) + (indexCount & 1);
}
} // namespace gfxdevicebatch

// If no chunk can be had, the batch stays inactive and the append and submit calls that follow
// return without doing anything.
void GfxDevice::BeginBatch(const VertexInputBindings& bindings, uint32_t channels, uint32_t stride,
                           VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices,
                           GfxPrimitiveType type)
{
    const int32_t topology = int32_t(type);
    m_Batch = BatchState();
    m_Batch.startTicks = gfxdevicebatch::NowTicks();
    m_Batch.bindings = bindings;
    m_Batch.channels = channels;
    m_Batch.stride = stride;
    m_Batch.declaration = declaration;
    m_Batch.maxVertices = maxVertices;
    // Quads are stored as two triangles each, so the limit is kept in written indices: 40 quad
    // indices become 60.
    m_Batch.maxIndices = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    m_Batch.topology = topology;
    // The chunk holds a triangle list, while m_Batch.topology stays quads so that
    // AppendMeshToBatch knows to convert.
    const int32_t chunkTopology = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    m_Batch.active = GetDynamicVBO().GetChunk(stride, maxVertices, m_Batch.maxIndices, chunkTopology, &m_Batch.chunk);
    m_Batch.vertexCursor = static_cast<uint8_t*>(m_Batch.chunk.vertexPointer);
    m_Batch.indexCursor = static_cast<uint16_t*>(m_Batch.chunk.indexPointer);
    if (m_Batch.vertexCursor == nullptr || m_Batch.indexCursor == nullptr)
        m_Batch.active = false;
}

void GfxDevice::AppendMeshToBatch(const Matrix4x4f& matrix, const BatchVertexSource& vertices, uint32_t firstVertex,
                                  uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t transformFlags)
{
    if (!m_Batch.active)
        return;
    if (m_Batch.topology == kPrimitiveQuads)
    {
        m_BatchQuadIndices.resize_uninitialized(indexCount / 4 * 6);
        uint16_t* out = m_BatchQuadIndices.data();
        // An incomplete last quad is dropped, in step with the size above: 10 indices give 2 quads
        // and 12 written indices. Corners 0 1 2 3 become 0 1 2 and 0 2 3.
        for (uint32_t q = 0; q + 3 < indexCount; q += 4, out += 6)
        {
            const uint16_t* s = indices + q;
            out[0] = s[0], out[1] = s[1], out[2] = s[2], out[3] = s[0], out[4] = s[2], out[5] = s[3];
        }
        indices = m_BatchQuadIndices.data();
        indexCount = uint32_t(m_BatchQuadIndices.size());
    }
    const bool first = m_Batch.meshCount == 0;
    const uint32_t written = gfxdevicebatch::AppendedIndexCount(m_Batch.topology, indexCount, first);
    // Checked before anything is written, so a refused mesh leaves the batch unchanged and a
    // smaller one may still be added.
    if (m_Batch.vertexCount + vertexCount > m_Batch.maxVertices || m_Batch.indexCount + written > m_Batch.maxIndices)
    {
        ErrorStringMsg("Dynamic batch overflow: a mesh of %u vertices and %u indices does not fit the batch's %u and %u",
                       vertexCount, indexCount, m_Batch.maxVertices, m_Batch.maxIndices);
        return;
    }

    const uint32_t base = m_Batch.vertexCount;
    uint16_t* out = m_Batch.indexCursor;
    // Moves an index from the mesh's vertex range to its place in the batch: with firstVertex 100
    // and 40 vertices already written, 103 becomes 43.
    auto rebased = [&](uint16_t index) { return uint16_t(index - firstVertex + base); };
    if (m_Batch.topology == kPrimitiveTriangleStrip && indexCount != 0 && !first)
    {
        // Degenerate triangles join this strip to the one before.
        out[0] = out[-1];
        // The loop below writes this index again, so strips 0 1 2 3 and 4 5 6 7 become 0 1 2 3 3 4
        // 4 5 6 7; each joining triangle repeats an index and covers no area.
        out[1] = rebased(indices[0]);
        out += 2;
    }
    for (uint32_t i = 0; i < indexCount; ++i)
        out[i] = rebased(indices[i]);
    out += indexCount;
    if (m_Batch.topology == kPrimitiveTriangleStrip && (indexCount & 1) != 0)
    {
        // An odd strip ends reversed; its last index repeated puts the next one right.
        out[0] = out[-1];
        ++out;
    }
    m_Batch.indexCursor = out;
    m_Batch.indexCount += written;

    DynamicBatching::WriteVertices(m_Batch.vertexCursor, matrix, vertices, firstVertex, vertexCount, m_Batch.channels,
                                   transformFlags);
    // The cursor advances by the stride given to BeginBatch, which therefore has to agree with the
    // vertex layout of the channels.
    m_Batch.vertexCursor += size_t(vertexCount) * m_Batch.stride;
    m_Batch.vertexCount += vertexCount;
    ++m_Batch.meshCount;
}

void GfxDevice::SubmitBatch(uint32_t transformType)
{
    if (!m_Batch.active)
        return;
    DynamicVBO& vbo = GetDynamicVBO();
    // The chunk is released with the counts really written, which may be below those reserved, and
    // only then drawn.
    vbo.ReleaseChunk(m_Batch.chunk, m_Batch.vertexCount, m_Batch.indexCount);
    // The vertices are already transformed, so a mesh's own matrix here would apply twice.
    SetWorldMatrixWithTransformType(Matrix4x4f::identity, transformType);
    vbo.DrawChunk(m_Batch.chunk, m_Batch.bindings, m_Batch.channels, m_Batch.declaration, nullptr, 0);
    m_Stats.AddDynamicBatch(int32_t(m_Batch.meshCount), m_Batch.topology, int32_t(m_Batch.indexCount),
                            int32_t(m_Batch.vertexCount), gfxdevicebatch::NowTicks() - m_Batch.startTicks);
    // Cleared only after the statistics have read it; a second submit then finds no active batch
    // and draws nothing.
    m_Batch = BatchState();
}
