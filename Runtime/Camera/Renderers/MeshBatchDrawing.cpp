/*
 * Turns a pass's list of node and sub-mesh pairs into draws in one forward walk. Each pair is
 * loaded into an Item; one Item opens a run and decides its kind (static batch, dynamic batch or
 * lone draw), and the following ones join while they fit. An item that does not fit is held over
 * to open the next run, so drawing keeps the list's order. Index and vertex totals are summed as
 * the run grows, because the dynamic path must give them to the device before the first mesh is
 * appended.
 */
#include "Runtime/Camera/Renderers/MeshBatchDrawing.h"

#include <algorithm>
#include <bit>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/Camera/Renderers/MeshRenderingSnapshot.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace meshbatchdrawing
{
constexpr uint32_t kCopiedChannelMask = 0x7Cu; // colour and texture coordinates 0 to 3
constexpr uint32_t kNormalBit = 1u << kVertexChannelNormal;

// What one item of the run brings: its node, mesh data, sub-mesh record and streams.
struct Item
{
    uint32_t nodeIndex;
    int32_t subMesh;
    const RenderNode* node;
    const MeshRenderingSnapshot* snapshot;
    const SubMesh* record;
    MeshBuffers buffers;
};

bool CarriesMeshData(const RenderNode& node)
{
    const uint32_t kind = node.GetRendererType();
    return kind == kRendererTypeMesh || kind >= kRendererTypeIntermediate;
}

// False for a node whose mesh data or streams for the pass cannot be had: it is not drawn.
bool LoadItem(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subMesh, const VertexInputBindings& pass, Item& item)
{
    item.nodeIndex = nodeIndex;
    item.subMesh = subMesh;
    item.node = &queue.GetNode(nodeIndex);
    item.snapshot = static_cast<const MeshRenderingSnapshot*>(item.node->rendererData);
    if (!CarriesMeshData(*item.node) || item.snapshot == nullptr || item.snapshot->meshData == nullptr)
        return false;
    const dynamic_array<SubMesh>& records = item.snapshot->meshData->m_SubMeshes;
    if (records.empty())
        return false;
    // A negative sub-mesh index becomes 0 and one past the end becomes the last: with 3 records,
    // -1 gives 0 and 7 gives 2. The empty check above keeps size minus 1 from wrapping.
    item.record = &records[std::min(uint32_t(std::max(subMesh, 0)), uint32_t(records.size()) - 1)];
    item.buffers.Clear();
    return item.snapshot->GetVertexStreams(pass.channelMask, item.buffers, false, false);
}

// Indices a strip costs beyond its own when strips are joined; lists cost nothing extra. The
// opening strip is charged 1 and each later one 3, so strips of 10 and 8 indices count as 11, then
// 11 + 8 + 3 = 22.
uint32_t StripExtra(const SubMesh& record, uint32_t extra)
{
    return record.topology == kPrimitiveTriangleStrip ? extra : 0;
}

// A static draw binds the first item's index buffer and streams for all its ranges, so an item
// differing in a buffer or stride would be read from the wrong data.
bool SameStreams(const MeshBuffers& a, const MeshBuffers& b)
{
    if (a.indexBuffer != b.indexBuffer || a.streamCount != b.streamCount)
        return false;
    for (uint32_t s = 0; s < a.streamCount; ++s)
        if (a.streams[s].buffer != b.streams[s].buffer || a.streams[s].stride != b.streams[s].stride)
            return false;
    return true;
}

uint32_t MeshChannels(const Item& item)
{
    return item.snapshot->meshData->m_VertexData.GetChannelMask();
}

// The copied channels' format and dimension, compared between the items of a run.
bool SameCopiedLayout(const VertexChannelLayout& a, const VertexChannelLayout& b, uint32_t copied)
{
    for (int32_t c = kVertexChannelColor; c <= kVertexChannelTexCoord3; ++c)
        if ((copied & (1u << c)) != 0 &&
            (a.channels[c].format != b.channels[c].format || a.channels[c].dimension != b.channels[c].dimension))
            return false;
    return true;
}

void DrawAlone(const RenderNodeQueue& queue, const Item& item, GfxDevice& device, const VertexInputBindings& pass)
{
    if (item.node->draw == nullptr)
        return;
    SetWorldMatrixForNode(device, *item.node);
    item.node->draw(queue, item.nodeIndex, pass, item.subMesh);
}

// Parts of one static batch are already in world space: one draw, one range per part.
void DrawStaticBatch(const Item* items, uint32_t count, GfxDevice& device, const VertexInputBindings& pass)
{
    device.SetWorldMatrixWithTransformType(items[0].node->localToWorld, 0);
    dynamic_array<DrawBuffersRange> ranges(kMemTempAlloc);
    ranges.resize_uninitialized(count);
    const bool stripCopy = GetStripCopyFlag();
    for (uint32_t i = 0; i < count; ++i)
        ranges[i] = BuildSubMeshDrawRange(*items[i].record, stripCopy);
    const MeshBuffers& buffers = items[0].buffers;
    device.DrawFromBuffers(buffers.indexBuffer, buffers.streams, int32_t(buffers.streamCount), ranges.data(), int32_t(count),
                           buffers.vertexDecl, pass);
}

// The batch's vertex layout: the available channels packed in channel order in one stream.
VertexChannelLayout BatchLayout(const VertexChannelLayout& source, uint32_t available)
{
    VertexChannelLayout layout = {};
    uint32_t offset = 0;
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
    {
        // A channel left out takes no room: if three available channels measure 12, 12 and 8
        // bytes, they land at offsets 0, 12 and 24.
        if ((available & (1u << c)) == 0)
            continue;
        layout.channels[c] = ChannelInfo{0, uint8_t(offset), source.channels[c].format, source.channels[c].dimension};
        offset += DynamicBatching::GetOutputStride(source, 1u << c);
    }
    return layout;
}

// The order of device calls matters: begin with the final totals, append each mesh, submit, and
// only then give the mesh data back. Layout, topology and channel set come from the first item and
// hold for the rest because the caller admits only items that match it in all three.
void DrawDynamicBatch(const Item* items, uint32_t count, uint32_t vertexTotal, uint32_t indexTotal, uint32_t available,
                      GfxDevice& device, const VertexInputBindings& pass)
{
    MeshVertexFormatManager* formats = GetMeshVertexFormatManager();
    if (formats == nullptr)
        return;
    const VertexData& firstVertices = items[0].snapshot->meshData->m_VertexData;
    VertexFormat* format = formats->GetVertexFormat(BatchLayout(firstVertices.GetLayout(), available));
    // Channels the pass reads and the meshes lack come from default streams.
    const uint32_t missing = pass.channelMask & ~available;
    // Packs four possible gaps into bits 0 to 3: normal, colour, first texture coordinate,
    // tangent. A pass reading normals and the first texture coordinate over meshes with neither
    // gives 1 | 4 = 5.
    const uint32_t missingFlags = ((missing >> kVertexChannelNormal) & 1u) | ((missing >> kVertexChannelColor) & 1u) << 1 |
                                  ((missing >> kVertexChannelTexCoord0) & 1u) << 2 | ((missing >> kVertexChannelTangent) & 1u) << 3;
    // Holds the mesh data while the batch reads its CPU arrays. References are counted per item,
    // so a mesh used by two items is taken twice here and released twice at the end.
    for (uint32_t i = 0; i < count; ++i)
        items[i].snapshot->meshData->AddRef();
    device.BeginBatch(pass, available, DynamicBatching::GetOutputStride(firstVertices.GetLayout(), available),
                      format->LookupVertexDeclaration(pass.channelMask), vertexTotal, indexTotal,
                      GfxPrimitiveType(items[0].record->topology));
    for (uint32_t i = 0; i < count; ++i)
    {
        const SharedMeshData& mesh = *items[i].snapshot->meshData;
        const VertexData& vertices = mesh.m_VertexData;
        // The position's stream supplies the base pointer and stride for all copied channels;
        // IsCandidate has already turned away meshes that keep one of them elsewhere.
        const int32_t stream = vertices.GetChannel(kVertexChannelPosition).stream;
        BatchVertexSource source;
        source.data = vertices.GetData() + vertices.GetStream(stream).offset;
        source.stride = vertices.GetStream(stream).stride;
        source.layout = vertices.GetLayout();
        const SubMesh& record = *items[i].record;
        const auto* indices = reinterpret_cast<const uint16_t*>(mesh.m_IndexBuffer.data() + record.firstByte);
        uint32_t flags = missingFlags;
        // Non-uniform scale changes the length of transformed normals, so renormalising is asked
        // for per item, and only if the pass reads normals.
        if ((items[i].node->transformType & kNonUniformScaleTransform) != 0 && (pass.channelMask & kNormalBit) != 0)
            flags |= DynamicBatching::kRenormalize;
        device.AppendMeshToBatch(items[i].node->localToWorld, source, record.firstVertex, record.vertexCount, indices,
                                 record.indexCount, flags);
    }
    device.SubmitBatch(0);
    for (uint32_t i = 0; i < count; ++i)
        device.ReleaseSharedMeshData(items[i].snapshot->meshData);
}

// Every channel the batch copies lies in the position's stream, so one stride walks them.
bool ChannelsInOneStream(const VertexData& vertices, uint32_t channels)
{
    const uint8_t stream = vertices.GetChannel(kVertexChannelPosition).stream;
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
        if ((channels & (1u << c)) != 0 && vertices.HasChannel(c) && vertices.GetChannel(c).stream != stream)
            return false;
    return true;
}

// Tests what an item must satisfy by itself; comparing it with the run is left to the caller. The
// index limit is strict and includes the opening strip charge: a list of 31999 indices or a strip
// of 31998 stays below it, a list of 32000 does not.
bool IsCandidate(const Item& item, uint32_t copied)
{
    const SubMesh& record = *item.record;
    const SharedMeshData& mesh = *item.snapshot->meshData;
    return item.buffers.streamCount != 0 && item.snapshot->additionalMeshData == nullptr &&
           record.topology != kPrimitiveLineStrip && record.indexCount + StripExtra(record, 1) < kMaxDynamicBatchIndices &&
           (item.node->perTypeFlags & kMeshNodeDoNotBatch) == 0 && CanDynamicBatchMesh(mesh, copied, record.vertexCount) &&
           ChannelsInOneStream(mesh.m_VertexData, MeshChannels(item) & copied);
}
} // namespace meshbatchdrawing

// Fills the gaps between the lowest and highest colour or texture coordinate bit and leaves the
// other bits alone. Mask 0x29 has 0x28 in that block, so low is 3 and high is 5; the range is 0x3F
// without 0x07, which is 0x38, and the result is 0x39.
uint32_t GetBatchCopiedChannels(uint32_t passChannels)
{
    using namespace meshbatchdrawing;
    const uint32_t copied = passChannels & kCopiedChannelMask;
    // With no bit set both counts below would be 32, giving a wrapped high and shifts wider than
    // the type.
    if (copied == 0)
        return passChannels;
    const uint32_t low = uint32_t(std::countr_zero(copied));
    const uint32_t high = 31u - uint32_t(std::countl_zero(copied));
    const uint32_t range = ((2u << high) - 1u) & ~((1u << low) - 1u);
    return (passChannels & ~kCopiedChannelMask) | range;
}

// The product limit tightens the vertex limit once more than three channels are copied: 300
// vertices pass with 3 channels (900), but with 4 the most is 225.
bool CanDynamicBatchMesh(const SharedMeshData& mesh, uint32_t copiedChannels, uint32_t vertexCount)
{
    if (vertexCount > kMaxDynamicBatchMeshVertices || mesh.m_IndexBuffer.size() < 2 || mesh.m_VertexData.GetData() == nullptr)
        return false;
    return vertexCount * uint32_t(std::popcount(copiedChannels)) <= kMaxDynamicBatchVertexChannels &&
           mesh.m_VertexData.IsBatchable();
}

void DrawMeshRendererBatch(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t* subMeshes, int32_t count,
                           const VertexInputBindings& pass)
{
    using namespace meshbatchdrawing;
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr || count <= 0)
        return;
    const RenderNode& firstNode = queue.GetNode(nodeIndices[0]);
    if (firstNode.customProperties != nullptr)
        device->ApplyPropertySheetShared(*firstNode.customProperties);
    const uint32_t copied = GetBatchCopiedChannels(pass.channelMask);

    dynamic_array<Item> run(kMemTempAlloc);
    run.reserve(size_t(count));
    Item next;
    bool haveNext = false;
    // A held item keeps the loop going after the list is used up. If C does not fit the run of A
    // and B, i is already 3 when that run is drawn, and one more turn draws C.
    for (int32_t i = 0; i < count || haveNext;)
    {
        Item start;
        if (haveNext)
        {
            start = next;
            haveNext = false;
        }
        else if (!LoadItem(queue, nodeIndices[i], subMeshes[i], pass, start))
        {
            ++i;
            continue;
        }
        else
            ++i;
        run.clear();
        run.push_back(start);
        const SubMesh& first = *start.record;

        if (start.node->staticBatchMesh != 0)
        {
            uint32_t indexTotal = first.indexCount + StripExtra(first, 1);
            // Channels are compared only as far as the pass reads them, so a part that differs in
            // an unread channel can still join.
            const uint32_t needed = MeshChannels(start) & pass.channelMask;
            while (i < count && !haveNext)
            {
                Item item;
                // Leaves i where it is: the run is drawn, then the outer loop meets the same item,
                // fails to load it again and steps over it.
                if (!LoadItem(queue, nodeIndices[i], subMeshes[i], pass, item))
                    break;
                ++i;
                // Tested before the item is accepted. Lists of 30000 and 20000 indices make 50000,
                // above the limit of 49152, so the second opens a new run.
                const uint32_t total = indexTotal + item.record->indexCount + StripExtra(*item.record, 3);
                if (item.node->staticBatchMesh != start.node->staticBatchMesh || item.record->topology != first.topology ||
                    !SameStreams(item.buffers, start.buffers) || (MeshChannels(item) & pass.channelMask) != needed ||
                    total > kMaxStaticBatchIndices)
                {
                    next = item;
                    haveNext = true;
                    break;
                }
                indexTotal = total;
                run.push_back(item);
            }
            DrawStaticBatch(run.data(), uint32_t(run.size()), *device, pass);
            continue;
        }

        if (!IsCandidate(start, copied))
        {
            DrawAlone(queue, start, *device, pass);
            continue;
        }
        // The channels the batch will really carry. Later items must have exactly this set, since
        // one output layout and one set of default-stream flags serve the whole run.
        const uint32_t available = MeshChannels(start) & copied;
        const VertexChannelLayout& layout = start.snapshot->meshData->m_VertexData.GetLayout();
        uint32_t vertexTotal = first.vertexCount;
        uint32_t indexTotal = first.indexCount + StripExtra(first, 1);
        while (i < count && !haveNext)
        {
            Item item;
            if (!LoadItem(queue, nodeIndices[i], subMeshes[i], pass, item))
            {
                // Not drawn; the run goes on past it.
                ++i;
                continue;
            }
            ++i;
            const uint32_t vertices = vertexTotal + item.record->vertexCount;
            const uint32_t indices = indexTotal + item.record->indexCount + StripExtra(*item.record, 3);
            if (item.node->staticBatchMesh != 0 || item.record->topology != first.topology || !IsCandidate(item, copied) ||
                vertices > kMaxDynamicBatchVertices || indices > kMaxDynamicBatchIndices ||
                !SameCopiedLayout(item.snapshot->meshData->m_VertexData.GetLayout(), layout, copied) ||
                (MeshChannels(item) & copied) != available)
            {
                next = item;
                haveNext = true;
                break;
            }
            vertexTotal = vertices;
            indexTotal = indices;
            run.push_back(item);
        }
        // A lone item gains nothing from the CPU transform, and a run without vertices or indices
        // has nothing to append, so these go through the nodes' own draws.
        if (run.size() == 1 || vertexTotal == 0 || indexTotal == 0)
            for (const Item& item : run)
                DrawAlone(queue, item, *device, pass);
        else
            DrawDynamicBatch(run.data(), uint32_t(run.size()), vertexTotal, indexTotal, available, *device, pass);
    }
}
