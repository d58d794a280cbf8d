/*
 * Turns a canvas's element records into draw-ordered batches, in four stages that share one
 * CanvasInstructionSet. PrepareChunk fills and packs instructions per record range, CombineChunks
 * closes the gaps between ranges, SortInstructions orders the result by grid depth and then by
 * state, and GenerateBatches cuts the sorted list into batches, sub-batches and draw items. Each
 * stage reads what the one before left in the set, so the order is fixed; PrepareChunk may run for
 * several ranges at once.
 */
#include "Runtime/UI/CanvasBatchJob.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasBatchData.h"
#include "Runtime/UI/CanvasDepthGrid.h"
#include "Runtime/Utilities/Logging.h"

namespace canvasbatchjob
{
void Union(MinMaxAABB& into, const MinMaxAABB& box)
{
    into.min = Min(into.min, box.min);
    into.max = Max(into.max, box.max);
}

// One inverted axis is enough. A flat box, with min equal to max, does not count as empty.
bool IsEmpty(const MinMaxAABB& box)
{
    return box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z;
}

// Depth comes first; within a depth, material and texture bring like instructions together.
// Materials 7, 5, 7 at one depth sort to 5, 7, 7, which makes two batches instead of three.
// CombineChunks makes order unique, so no two keys tie and std::sort, which is not stable, still
// gives one fixed result.
struct SortKey
{
    int32_t depth;
    int32_t materialID;
    uint32_t textureID;
    int32_t order;
    uint32_t index;

    bool operator<(const SortKey& other) const
    {
        if (depth != other.depth)
            return depth < other.depth;
        if (materialID != other.materialID)
            return materialID < other.materialID;
        if (textureID != other.textureID)
            return textureID < other.textureID;
        return order < other.order;
    }
};
}

void CanvasBatchJob::PrepareChunk(void* userData, uint32_t rangeIndex)
{
    CanvasInstructionSet& set = *static_cast<CanvasInstructionSet*>(userData);
    CanvasBatchRange& range = set.ranges[rangeIndex];
    // Each range owns a separate stretch of the array and its own range entry, so the workers need
    // no lock.
    CanvasRenderInstruction* area = set.instructions.data() + range.firstRecord * kCanvasMaxSubMeshes;
    uint32_t active = 0;
    for (uint32_t r = range.firstRecord; r < range.firstRecord + range.recordCount; ++r)
    {
        const CanvasElementRecord& record = set.records[r];
        // The k == 0 test gives a record with no sub-meshes one fill as well.
        for (int32_t k = 0; k == 0 || k < record.subMeshCount; ++k)
        {
            CanvasRenderInstruction& instruction = area[active];
            FillCanvasRenderInstruction(record, k, set.settings.screenSpace, instruction);
            // active does not advance, so the next fill overwrites this slot and the range stays
            // packed.
            if (instruction.active == 0)
                continue;
            instruction.order = static_cast<int32_t>(active);
            range.vertexSum += instruction.vertexCount;
            range.indexSum += instruction.indexCount;
            canvasbatchjob::Union(range.bounds, instruction.bounds);
            ++active;
        }
    }
    range.activeCount = active;
}

// Packs the ranges in place, in record order. With 5 active instructions in the first range and 3
// in the second, the second's move to slots 5 to 7 and instructionCount becomes 8. A range has no
// more active instructions than slots, so the write position cannot pass the read position and
// overwrite something unread.
void CanvasBatchJob::CombineChunks(void* userData)
{
    CanvasInstructionSet& set = *static_cast<CanvasInstructionSet*>(userData);
    uint32_t next = 0;
    for (const CanvasBatchRange& range : set.ranges)
    {
        const CanvasRenderInstruction* area = set.instructions.data() + range.firstRecord * kCanvasMaxSubMeshes;
        for (uint32_t i = 0; i < range.activeCount; ++i, ++next)
        {
            if (set.instructions.data() + next != area + i)
                set.instructions[next] = area[i];
            set.instructions[next].order = static_cast<int32_t>(next);
        }
        set.vertexTotal += range.vertexSum;
        set.indexTotal += range.indexSum;
        if (range.vertexSum != 0)
            canvasbatchjob::Union(set.bounds, range.bounds);
    }
    set.instructionCount = next;
}

void CanvasBatchJob::SortInstructions(void* userData)
{
    CanvasInstructionSet& set = *static_cast<CanvasInstructionSet*>(userData);
    const uint32_t count = set.instructionCount;
    int32_t boundsCell = kCanvasDefaultCellSize;
    if (count >= 2 && !canvasbatchjob::IsEmpty(set.bounds))
    {
        const float extent = std::max(set.bounds.max.x - set.bounds.min.x, set.bounds.max.y - set.bounds.min.y);
        // The cell grows with the content. An extent of 1920 at bucket 0.1 gives 192, which beats
        // a cellSize of 120; an extent of 800 gives 80, and 120 stays.
        boundsCell = static_cast<int32_t>(std::floor(extent * set.settings.bucketSize));
    }
    CanvasDepthGrid grid(std::max(set.settings.cellSize, boundsCell));
    dynamic_array<int32_t> depths{kMemTempJobAlloc};
    depths.resize(count, 0);
    grid.ComputeDepths(set.instructions.data(), count, depths.data());

    dynamic_array<canvasbatchjob::SortKey> keys{kMemTempJobAlloc};
    keys.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const CanvasRenderInstruction& instruction = set.instructions[i];
        keys.push_back({depths[i], instruction.materialID, static_cast<uint32_t>(instruction.textureID), instruction.order, i});
    }
    std::sort(keys.begin(), keys.end());
    set.sorted.reserve(count);
    set.sortedDepths.reserve(count);
    for (const canvasbatchjob::SortKey& key : keys)
    {
        // The copies take over the mesh references; from here the set's destructor releases these
        // and not the originals.
        set.sorted.push_back(set.instructions[key.index]);
        set.sortedDepths.push_back(key.depth);
    }
}

namespace canvasbatchjob
{
struct SheetNames
{
    int32_t mainTex = ShaderPropertyName::Find("_MainTex");
    int32_t mainTexTexelSize = ShaderPropertyName::Find("_MainTex_TexelSize");
    int32_t alphaTex = ShaderPropertyName::Find("_AlphaTex");
    int32_t textureSampleAdd = ShaderPropertyName::Find("_TextureSampleAdd");
    int32_t useClipRect = ShaderPropertyName::Find("_UseClipRect");
    int32_t clipRect = ShaderPropertyName::Find("_ClipRect");
};

// Takes the values of one instruction for the whole sub-batch, so a property added here must also
// be compared in CanvasInstructionsShareState, or later elements would draw with the first one's
// value.
void FillSheet(ShaderPropertySheet& sheet, const CanvasRenderInstruction& first)
{
    static const SheetNames names;
    const float inf = std::numeric_limits<float>::infinity();
    sheet.Clear(true);
    sheet.Reserve(6);
    sheet.SetTextureId(names.mainTex, static_cast<TextureID>(first.textureID), kTexDim2D);
    sheet.SetVector(names.mainTexTexelSize, Vector4f(first.texelParams[0], first.texelParams[1], first.texelParams[2], first.texelParams[3]));
    sheet.SetTextureId(names.alphaTex, static_cast<TextureID>(first.alphaTextureID), kTexDim2D);
    sheet.SetVector(names.textureSampleAdd, first.isAlpha8Texture != 0 ? Vector4f(1, 1, 1, 0) : Vector4f(0, 0, 0, 0));
    sheet.SetFloat(names.useClipRect, first.rectClipping != 0 ? 1.0f : 0.0f);
    const Rectf& clip = first.clipRect;
    // The sheet takes corners, not a size: x 10, y 20, width 100, height 50 becomes (10, 20, 110,
    // 70). Without clipping the rectangle is infinite, so a point test against it passes
    // everywhere.
    sheet.SetVector(names.clipRect, first.rectClipping != 0 ? Vector4f(clip.x, clip.y, clip.x + clip.width, clip.y + clip.height)
                                                            : Vector4f(-inf, -inf, inf, inf));
}

// Red, green and blue are converted before multiplying; alpha is left as it is. The three alphas
// multiply: canvas 128/255, element 0.5 and inherited 1 give about 0.25.
ColorRGBAf ItemColor(const ColorRGBAf& canvas, const CanvasRenderInstruction& instruction, bool linear)
{
    ColorRGBAf color = instruction.color;
    ColorRGBAf tint = canvas;
    if (linear)
    {
        color = ColorRGBAf(ShaderGammaToLinear(color.r), ShaderGammaToLinear(color.g), ShaderGammaToLinear(color.b), color.a);
        tint = ColorRGBAf(ShaderGammaToLinear(tint.r), ShaderGammaToLinear(tint.g), ShaderGammaToLinear(tint.b), tint.a);
    }
    return ColorRGBAf(tint.r * color.r, tint.g * color.g, tint.b * color.b, tint.a * color.a * instruction.inheritedAlpha);
}

// Leaves active at 0; GenerateBatches sets active, colour and base vertex just for the items that
// are drawn.
CanvasDrawItem MakeDrawItem(const CanvasRenderInstruction& instruction)
{
    CanvasDrawItem item;
    item.meshData = instruction.meshData;
    item.firstVertex = instruction.firstVertex;
    item.vertexCount = instruction.vertexCount;
    item.firstIndexByte = instruction.firstIndexByte;
    item.indexCount = instruction.indexCount;
    item.matrix = instruction.matrix;
    return item;
}
}

// Adds exactly one draw item per sorted instruction, drawn or not, so drawItems and sorted share
// indices.
void CanvasBatchJob::GenerateBatches(void* userData)
{
    CanvasInstructionSet& set = *static_cast<CanvasInstructionSet*>(userData);
    CanvasBatchData& out = *set.output;
    const ColorRGBAf canvasColor(1.0f, 1.0f, 1.0f, set.settings.canvasAlpha / 255.0f);
    const uint32_t count = static_cast<uint32_t>(set.sorted.size());
    set.drawItems.reserve(count);
    uint32_t vertexPosition = 0;
    uint32_t indexPosition = 0;
    uint32_t i = 0;
    while (i < count)
    {
        const CanvasRenderInstruction& batchFirst = set.sorted[i];
        CanvasBatch batch;
        batch.materialID = batchFirst.materialID;
        batch.firstSubBatch = out.m_UsedSubBatches;
        // A nested canvas gets a batch with no sub-batches. It holds the canvas's place in the
        // draw order and splits a run of one material around it.
        if (batchFirst.isNestedCanvas != 0)
        {
            batch.isNestedCanvas = 1;
            out.m_Batches.push_back(batch);
            set.drawItems.push_back(canvasbatchjob::MakeDrawItem(batchFirst));
            ++i;
            continue;
        }
        while (i < count && set.sorted[i].isNestedCanvas == 0 && set.sorted[i].materialID == batch.materialID)
        {
            if (out.m_UsedSubBatches == static_cast<int32_t>(out.m_SubBatches.size()))
                out.m_SubBatches.push_back(CanvasSubBatch());
            CanvasSubBatch& sub = out.m_SubBatches[out.m_UsedSubBatches++];
            // A sheet with another reference is still shared by drawing; refilling it would change
            // that draw, so it is let go and replaced.
            if (sub.propertySheet != nullptr && sub.propertySheet->GetRefCount() > 1)
            {
                sub.propertySheet->Release(kMemShader);
                sub.propertySheet = nullptr;
            }
            if (sub.propertySheet == nullptr)
                sub.propertySheet = VORNA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
            const CanvasRenderInstruction& first = set.sorted[i];
            canvasbatchjob::FillSheet(*sub.propertySheet, first);
            sub.topology = 0;
            // Two bytes per index. Both positions run on across batches, since one pair of buffers
            // serves the whole canvas.
            sub.firstIndexByte = indexPosition * 2;
            sub.baseVertex = vertexPosition;
            sub.firstVertex = 0;
            sub.vertexCount = 0;
            sub.indexCount = 0;
            for (; i < count && set.sorted[i].isNestedCanvas == 0 && CanvasInstructionsShareState(first, set.sorted[i]); ++i)
            {
                const CanvasRenderInstruction& instruction = set.sorted[i];
                CanvasDrawItem item = canvasbatchjob::MakeDrawItem(instruction);
                if (instruction.active != 0 && instruction.vertexCount > kCanvasMaxSubBatchVertices)
                {
                    WarningString(("Canvas '" + set.settings.canvasName + "': an element of " + std::to_string(instruction.vertexCount) +
                                   " vertices is more than one draw can index; it is not drawn.")
                                      .c_str());
                    set.drawItems.push_back(item);
                    continue;
                }
                if (instruction.active != 0)
                {
                    // A sub-batch holding 60000 vertices has no room for 6000 more, as 66000
                    // exceeds 65535, so that element opens the next sub-batch. A new sub-batch
                    // starts at 0 and oversized elements were handled above, so its first active
                    // element fits and the outer loop always moves on.
                    if (sub.vertexCount + instruction.vertexCount > kCanvasMaxSubBatchVertices)
                        break;
                    item.active = 1;
                    item.color = canvasbatchjob::ItemColor(canvasColor, instruction, set.settings.linearColorSpace);
                    item.baseVertex = sub.baseVertex;
                    sub.vertexCount += instruction.vertexCount;
                    sub.indexCount += instruction.indexCount;
                    vertexPosition += instruction.vertexCount;
                    indexPosition += instruction.indexCount;
                    canvasbatchjob::Union(out.m_Bounds, instruction.bounds);
                }
                set.drawItems.push_back(item);
            }
            ++batch.subBatchCount;
        }
        out.m_Batches.push_back(batch);
    }
}
