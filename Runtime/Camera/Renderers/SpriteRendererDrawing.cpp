/*
 * Draws sprite nodes from the record that AttachSpriteNodeData hangs on them, either singly or
 * gathered into batches. A single draw writes vertices in the sprite's own space and relies on the
 * device's world matrix. A batch has jobs write world-space vertices under an identity matrix, so
 * sprites with different transforms share one draw. The vertex layout follows from the pass's use
 * of normals and tangents, and the mask, stride and declaration must come from the same choice.
 * The record holds a geometry reference from attachment until the node's cleanup.
 */
#include "Runtime/Camera/Renderers/SpriteRendererDrawing.h"

#include <new>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/SpriteVertexTransform.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace spritedrawing
{
constexpr uint32_t kBaseMask = 1u << kVertexChannelPosition | 1u << kVertexChannelColor | 1u << kVertexChannelTexCoord0;
constexpr uint32_t kNormalBit = 1u << kVertexChannelNormal;
constexpr uint32_t kTangentBit = 1u << kVertexChannelTangent;

// Indexed by 2 × (pass reads tangents) + (pass reads normals): masks 13, 15, 141 and 143.
StaticVertexFormat s_Formats[4] = {StaticVertexFormat(kBaseMask), StaticVertexFormat(kBaseMask | kNormalBit),
                                   StaticVertexFormat(kBaseMask | kTangentBit), StaticVertexFormat(kBaseMask | kNormalBit | kTangentBit)};

// Only normals and tangents matter; position, colour and UV are in all four formats. A pass that
// reads tangents but not normals gives 2 + 0 = 2, the format with mask 141.
int32_t FormatIndexForPass(uint32_t passChannels)
{
    return ((passChannels & kTangentBit) != 0 ? 2 : 0) + ((passChannels & kNormalBit) != 0 ? 1 : 0);
}

// One geometry job: up to 64 sprites written from the record's first vertex in the draw on. The
// sprites are the nodes themselves (their geometry, tint, flips and matrix), which outlive the
// draw; the job makes the flipped world matrices and the vertex colours.
struct alignas(16) JobRecord
{
    // Its userData points back to this record, and the job finds its output pointers here.
    GeometryJobData output;
    uint32_t channelMask;
    // Number of vertices in the draw before this record, which lets records be filled
    // independently of each other.
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t indexCount;
    uint32_t spriteCount;
    const RenderNode* sprites[kSpritesPerJobRecord];
};

// The node's world matrix with its first column negated for flip x and its second for flip y.
Matrix4x4f FlippedWorldMatrix(const RenderNode& node, const SpriteNodeData& data)
{
    // Works on a copy, as the node is shared. Negating a column equals multiplying by a mirror on
    // the right, so the sprite is flipped in its own space before it is placed in the world.
    Matrix4x4f matrix = node.localToWorld;
    for (int32_t row = 0; row < 4; ++row)
    {
        if (data.flipX != 0)
            matrix.Get(row, 0) = -matrix.Get(row, 0);
        if (data.flipY != 0)
            matrix.Get(row, 1) = -matrix.Get(row, 1);
    }
    return matrix;
}

void SpriteGeometryJob(void* userData)
{
    auto* record = static_cast<JobRecord*>(static_cast<GeometryJobData*>(userData)->userData);
    const GeometryJobData& output = record->output;
    // Without output memory nothing is written, but the record is still freed below.
    if (output.vertexData != nullptr && output.indexData != nullptr)
    {
        auto* vertices = static_cast<uint8_t*>(output.vertexData);
        auto* indices = static_cast<uint16_t*>(output.indexData);
        // Counts the draw's vertices ahead of the current sprite. With firstVertex 100 and sprites
        // of 4 and 6 vertices, the bases are 100 and 104.
        uint32_t base = record->firstVertex;
        for (uint32_t i = 0; i < record->spriteCount; ++i)
        {
            const RenderNode& node = *record->sprites[i];
            const auto& data = *static_cast<const SpriteNodeData*>(node.rendererData);
            const SharedSpriteRenderData& shared = *data.shared;
            const uint32_t vertexCount = uint32_t(shared.vertices.size());
            AppendSpriteVertices(vertices, indices, record->channelMask, FlippedWorldMatrix(node, data), shared.vertices.data(),
                                 vertexCount, shared.indices.data(), uint32_t(shared.indices.size()), SpriteVertexColor(data.color),
                                 base);
            base += vertexCount;
        }
    }
    // The job owns its record. It was built with placement new, so it is destroyed by hand and
    // freed under the label OpenRecord allocated it with.
    record->~JobRecord();
    VORNA_FREE(kMemTempJobAlloc, record);
}

// One batch draw being gathered: its job entries, the open record and the running totals.
class BatchDraw
{
public:
    // Members are initialised in the order of their declaration, so m_Mask has to stay declared
    // before m_Stride, which is computed from it.
    BatchDraw(GfxDevice& device, const RenderNodeQueue& queue, const VertexInputBindings& pass)
        : m_Device(device), m_Queue(queue), m_Pass(pass), m_Mask(GetSpriteChannelMaskForPass(pass.channelMask)),
          m_Stride(GetSpriteOutputStride(m_Mask)),
          m_Entries(static_cast<GeometryJobInstruction*>(
              VORNA_MALLOC_ALIGNED(kMemTempAlloc, sizeof(GeometryJobInstruction) * kMaxSpriteJobRecords, 16)))
    {
        VertexFormat* format = s_Formats[FormatIndexForPass(pass.channelMask)].GetVertexFormat();
        m_Declaration = format != nullptr ? format->LookupVertexDeclaration(pass.channelMask) : nullptr;
    }
    // Frees only the entry table and draws nothing, so Flush must run before the object goes.
    ~BatchDraw() { VORNA_FREE(kMemTempAlloc, m_Entries); }
    BatchDraw(const BatchDraw&) = delete;
    BatchDraw& operator=(const BatchDraw&) = delete;

    // Must hold before Add is called, because CloseRecord writes into the entry table without a
    // check.
    bool IsUsable() const { return m_Entries != nullptr && m_Declaration != nullptr; }

    // Expects a sprite that has geometry and fits within the vertex limit by itself;
    // DrawSpriteRendererBatch filters out the others.
    void Add(uint32_t nodeIndex, const SpriteNodeData& data)
    {
        const uint32_t vertexCount = uint32_t(data.shared->vertices.size());
        const uint32_t indexCount = uint32_t(data.shared->indices.size());
        // Draws what is gathered when this sprite would pass the vertex limit (reaching it exactly
        // is allowed) or when a new record would find the table full. A record is therefore opened
        // only while an entry is free for it, and CloseRecord cannot run past the table.
        if (m_VertexTotal + vertexCount > kMaxSpriteBatchVertices || (m_Record == nullptr && m_EntryCount == kMaxSpriteJobRecords))
            Flush();
        // If no record can be allocated, this sprite is left out and the totals stay unchanged.
        if (m_Record == nullptr && !OpenRecord())
            return;
        if (m_FirstNode < 0)
            m_FirstNode = int32_t(nodeIndex);
        m_Record->sprites[m_Record->spriteCount++] = &m_Queue.GetNode(nodeIndex);
        m_Record->vertexCount += vertexCount;
        m_Record->indexCount += indexCount;
        m_VertexTotal += vertexCount;
        m_IndexTotal += indexCount;
        // Full records close at once and the next sprite opens another: 150 sprites that fit one
        // draw make records of 64, 64 and 22.
        if (m_Record->spriteCount == kSpritesPerJobRecord)
            CloseRecord();
    }

    // Schedules the gathered records as one chunk's jobs, waits through the fence and draws.
    void Flush()
    {
        if (m_Record != nullptr)
            CloseRecord();
        // Makes a flush with nothing gathered harmless, such as the last one after an oversized
        // sprite.
        if (m_EntryCount == 0)
            return;
        const uint32_t fence = m_Device.GetGeometryJobFences().Allocate();
        // The entries share one fence, so a single wait covers all the jobs.
        for (uint32_t i = 0; i < m_EntryCount; ++i)
            m_Entries[i].fence = fence;
        DynamicVBOChunkHandle chunk;
        // The records belong to the jobs from here on and may already be freed, so nothing below
        // may touch them.
        m_Device.ScheduleDynamicVBOGeometryJobs(&SpriteGeometryJob, m_Entries, m_EntryCount, GfxPrimitiveType::Triangles,
                                                &chunk);
        m_Device.PutGeometryJobFence(fence);
        const RenderNode& first = m_Queue.GetNode(uint32_t(m_FirstNode));
        // The first sprite's properties serve the whole draw, so nodes batched together have to
        // agree on them.
        if (first.customProperties != nullptr)
            m_Device.ApplyPropertySheetShared(*first.customProperties);
        DynamicVBO& vbo = m_Device.GetDynamicVBO();
        // One range over the whole chunk, starting at 0, since the records lie one after another
        // in it.
        const DynamicVBODrawParams record{m_Stride, 0, m_VertexTotal, 0, m_IndexTotal};
        if (vbo.IsChunkValid(chunk))
            vbo.DrawChunk(chunk, m_Pass, m_Mask, m_Declaration, &record, 1);
        // Reset even when the chunk was not valid, so that the next sprites start a new draw.
        m_EntryCount = 0;
        m_VertexTotal = 0;
        m_IndexTotal = 0;
        m_FirstNode = -1;
    }

private:
    bool OpenRecord()
    {
        void* memory = VORNA_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(JobRecord), 16);
        if (memory == nullptr)
            return false;
        // The parentheses value-initialise the record, so its counts start at 0 before Add
        // increases them.
        m_Record = new (memory) JobRecord();
        m_Record->output.userData = m_Record;
        m_Record->channelMask = m_Mask;
        // Taken when the record opens: after a first record of 64 sprites with 4 vertices each,
        // the second starts at 256.
        m_Record->firstVertex = m_VertexTotal;
        return true;
    }
    void CloseRecord()
    {
        GeometryJobInstruction& entry = m_Entries[m_EntryCount++];
        entry = GeometryJobInstruction();
        entry.vertexStride = m_Stride;
        entry.vertexCount = m_Record->vertexCount;
        entry.indexCount = m_Record->indexCount;
        // Points into the record itself, so the record must stay at its address until its job has
        // run.
        entry.output = &m_Record->output;
        m_Record = nullptr;
    }

    GfxDevice& m_Device;
    const RenderNodeQueue& m_Queue;
    const VertexInputBindings& m_Pass;
    uint32_t m_Mask;
    uint32_t m_Stride;
    VertexDeclaration* m_Declaration = nullptr;
    GeometryJobInstruction* m_Entries;
    uint32_t m_EntryCount = 0;
    JobRecord* m_Record = nullptr;
    uint32_t m_VertexTotal = 0;
    uint32_t m_IndexTotal = 0;
    int32_t m_FirstNode = -1;
};
} // namespace spritedrawing

// Takes over the caller's reference on shared, which may be null. The reference goes into the
// record or, if there is no memory for one, is released here.
void AttachSpriteNodeData(RenderNode& node, PagedLinearAllocator& allocator, SharedSpriteRenderData* shared, bool flipX, bool flipY,
                          const ColorRGBAf& color)
{
    constexpr uintptr_t kAlign = alignof(SpriteNodeData);
    auto* memory = static_cast<char*>(AllocateFromNodePages(allocator, uint32_t(sizeof(SpriteNodeData) + kAlign - 1)));
    SpriteNodeData* data = nullptr;
    if (memory != nullptr)
    {
        // The request has kAlign - 1 spare bytes so that rounding up stays inside it. For an
        // alignment of 8, address 0x1003 becomes 0x100A and then 0x1008, with 7 spare bytes
        // requested and 5 used.
        const uintptr_t aligned = (reinterpret_cast<uintptr_t>(memory) + kAlign - 1) & ~(kAlign - 1);
        data = new (reinterpret_cast<void*>(aligned)) SpriteNodeData{shared, uint8_t(flipX ? 1 : 0), uint8_t(flipY ? 1 : 0), color};
    }
    else if (shared != nullptr)
        shared->Release(kMemSprites);
    // May be null; the draws and the cleanup test for that.
    node.rendererData = data;
    node.draw = &DrawSpriteRendererNode;
    node.drawWithPreviousPose = nullptr;
    node.drawBatch = &DrawSpriteRendererBatch;
    node.cleanup = &ReleaseSpriteRendererNode;
    node.perTypeFlags = 1;
}

// Reads the same table as the draws, so strides computed from this mask match the declarations
// they use.
uint32_t GetSpriteChannelMaskForPass(uint32_t passChannels)
{
    return spritedrawing::s_Formats[spritedrawing::FormatIndexForPass(passChannels)].GetChannelMask();
}

uint32_t SpriteVertexColor(const ColorRGBAf& color)
{
    ColorRGBAf written = color;
    if (IsShaderColorSpaceLinear())
    {
        // Alpha is left out of the conversion, as it is coverage and not a gamma-encoded colour.
        written.r = ShaderGammaToLinear(color.r);
        written.g = ShaderGammaToLinear(color.g);
        written.b = ShaderGammaToLinear(color.b);
    }
    return ColorToRGBA32(written).GetUInt32();
}

// The caller must have set the device's world matrix for this node; the batch path does so before
// calling.
void DrawSpriteRendererNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t)
{
    using namespace spritedrawing;
    const RenderNode& node = queue.GetNode(nodeIndex);
    const auto* data = static_cast<const SpriteNodeData*>(node.rendererData);
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    VertexFormat* format = s_Formats[FormatIndexForPass(pass.channelMask)].GetVertexFormat();
    if (data == nullptr || data->shared == nullptr || device == nullptr || format == nullptr)
        return;
    const SharedSpriteRenderData& shared = *data->shared;
    const uint32_t mask = format->GetChannelMask();
    const uint32_t vertexCount = uint32_t(shared.vertices.size());
    const uint32_t indexCount = uint32_t(shared.indices.size());
    DynamicVBO& vbo = device->GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(GetSpriteOutputStride(mask), vertexCount, indexCount, kPrimitiveTriangles, &chunk))
        return;
    // The device's world matrix places the sprite; the flips mirror it in its own space first.
    Matrix4x4f flip = Matrix4x4f::identity;
    // Mirroring x needs only the first diagonal element: a vertex at x = 2 is written at x = -2.
    if (data->flipX != 0)
        flip.Get(0, 0) = -1.0f;
    if (data->flipY != 0)
        flip.Get(1, 1) = -1.0f;
    auto* vertices = static_cast<uint8_t*>(chunk.vertexPointer);
    auto* indices = static_cast<uint16_t*>(chunk.indexPointer);
    // The base is 0 because the sprite is alone in its chunk.
    AppendSpriteVertices(vertices, indices, mask, flip, shared.vertices.data(), vertexCount, shared.indices.data(), indexCount,
                         SpriteVertexColor(data->color), 0);
    // Ends the writing, so the vertex and index pointers must not be used after it; the draw comes
    // later.
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);
    if (node.customProperties != nullptr)
        device->ApplyPropertySheetShared(*node.customProperties);
    vbo.DrawChunk(chunk, pass, mask, format->LookupVertexDeclaration(pass.channelMask), nullptr, 0);
}

void DrawSpriteRendererBatch(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t*, int32_t count,
                             const VertexInputBindings& pass)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr || count <= 0)
        return;
    spritedrawing::BatchDraw draw(*device, queue, pass);
    if (!draw.IsUsable())
        return;
    // The jobs already apply the nodes' matrices, so any other world matrix here would transform
    // the vertices twice.
    device->SetWorldMatrix(Matrix4x4f::identity);
    for (int32_t n = 0; n < count; ++n)
    {
        const RenderNode& node = queue.GetNode(nodeIndices[n]);
        const auto* data = static_cast<const SpriteNodeData*>(node.rendererData);
        if (data == nullptr || data->shared == nullptr)
            continue;
        // Too many vertices for any batch draw: drawn on its own, under its own matrix.
        if (data->shared->vertices.size() > kMaxSpriteBatchVertices)
        {
            // Draws the sprites gathered so far first, which keeps the order of the nodes.
            draw.Flush();
            SetWorldMatrixForNode(*device, node);
            DrawSpriteRendererNode(queue, nodeIndices[n], pass, 0);
            // Back to identity for the batches that follow.
            device->SetWorldMatrix(Matrix4x4f::identity);
            continue;
        }
        draw.Add(nodeIndices[n], *data);
    }
    // Draws the remainder; without it, the sprites gathered last would not appear.
    draw.Flush();
}

void ReleaseSpriteRendererNode(RenderNode* nodes, uint32_t nodeIndex)
{
    RenderNode& node = nodes[nodeIndex];
    auto* data = static_cast<SpriteNodeData*>(node.rendererData);
    if (data != nullptr && data->shared != nullptr)
    {
        data->shared->Release(kMemSprites);
        // Clearing the pointer keeps a repeated cleanup from releasing the reference twice. The
        // record's own memory is left to the page allocator it came from.
        data->shared = nullptr;
    }
}
