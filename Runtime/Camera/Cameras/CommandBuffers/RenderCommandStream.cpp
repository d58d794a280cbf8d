/*
 * Decodes a recorded command stream, one record per call. Next reads the 4-byte ID, looks up that
 * command's alignment and size in the layout table, and bounds-checks the payload and the values
 * behind it before handing out pointers. Preparation, execution and shadow execution walk streams
 * through it, so they agree on where each record lies. The pointers lead into the stream itself,
 * which lets preparation fill slots in place.
 */
#include "Runtime/Camera/Cameras/CommandBuffers/RenderCommandStream.h"

#include <cstring>

// Indexed by command ID, so the rows must stay in the order of RenderCommandType. Payloads that
// hold a pointer or a 64-bit field are aligned to 8, the others to 4.
const RenderCommandLayout kRenderCommandLayouts[kRenderCommandTypeCount] = {
    {8, sizeof(DrawRendererCommand)},
    {8, sizeof(DrawMeshCommand)},
    {8, sizeof(DrawProceduralCommand)},
    {8, sizeof(DrawProceduralIndirectCommand)},
    {8, sizeof(SetRenderTargetCommand)},
    {8, sizeof(SetMultipleRenderTargetsCommand)},
    {8, sizeof(BlitCommand)},
    {4, sizeof(ClearCommand)},
    {8, sizeof(AcquireTemporaryTextureCommand)},
    {4, sizeof(ReleaseTemporaryTextureCommand)},
    {4, sizeof(SetGlobalFloatCommand)},
    {4, sizeof(SetGlobalVectorCommand)},
    {4, sizeof(SetGlobalMatrixCommand)},
    {8, sizeof(SetGlobalTextureCommand)},
    {4, sizeof(SetGlobalArrayCommand)},
    {4, sizeof(SetGlobalArrayCommand)},
    {4, sizeof(SetGlobalArrayCommand)},
    {8, sizeof(SetShadowMapSamplingCommand)},
    {8, sizeof(RunPluginCallbackCommand)},
};

namespace rendercommandstream
{
// The byte count of the values after the payload; negative for a negative array count.
int64_t VariableBytes(int32_t id, const uint8_t* payload)
{
    switch (id)
    {
        case kRenderCommandDrawMesh:
            return reinterpret_cast<const DrawMeshCommand*>(payload)->propertyBytes;
        case kRenderCommandDrawProcedural:
            return reinterpret_cast<const DrawProceduralCommand*>(payload)->propertyBytes;
        case kRenderCommandDrawProceduralIndirect:
            return reinterpret_cast<const DrawProceduralIndirectCommand*>(payload)->propertyBytes;
        case kRenderCommandSetGlobalFloatArray:
        case kRenderCommandSetGlobalVectorArray:
        case kRenderCommandSetGlobalMatrixArray:
        {
            // ID 15 (vector array) picks entry 1, so a count of 3 gives 48 bytes. The product is
            // 64-bit because a large count times 64 would overflow an int32_t.
            static constexpr int64_t kElementBytes[3] = {4, 16, 64};
            const int32_t count = reinterpret_cast<const SetGlobalArrayCommand*>(payload)->count;
            return count < 0 ? -1 : int64_t(count) * kElementBytes[id - kRenderCommandSetGlobalFloatArray];
        }
        default:
            return 0;
    }
}

bool IsDraw(int32_t id)
{
    return id == kRenderCommandDrawMesh || id == kRenderCommandDrawProcedural || id == kRenderCommandDrawProceduralIndirect;
}
} // namespace rendercommandstream

RenderCommandRead RenderCommandReader::Next(RenderCommandView& view)
{
    using namespace rendercommandstream;
    const size_t start = AlignStreamOffset(m_Position, 4);
    // Alignment can step past the end: position 9 in a stream of 10 bytes becomes 12, which is a
    // normal end.
    if (start >= m_Size)
        return RenderCommandRead::kEnd;
    view = RenderCommandView();
    view.id = -1;
    if (start + 4 > m_Size)
        return RenderCommandRead::kBroken;
    std::memcpy(&view.id, m_Data + start, 4);
    if (view.id < 0 || view.id >= kRenderCommandTypeCount)
        return RenderCommandRead::kBroken;
    const RenderCommandLayout& layout = kRenderCommandLayouts[view.id];
    // With the ID at 0, an 8-aligned payload starts at 8 and leaves bytes 4 to 7 as padding; a
    // 4-aligned one starts at 4.
    const size_t payload = AlignStreamOffset(start + 4, layout.alignment);
    size_t end = payload + layout.size;
    if (end > m_Size)
        return RenderCommandRead::kBroken;
    view.payload = m_Data + payload;
    const int64_t variable = VariableBytes(view.id, view.payload);
    // Draws without properties have a count of 0 or less and no values; a negative array count is broken.
    if (variable < 0 && !IsDraw(view.id))
        return RenderCommandRead::kBroken;
    if (variable > 0)
    {
        // Property bytes start on a 4-byte boundary; array values follow the payload directly.
        const size_t first = IsDraw(view.id) ? AlignStreamOffset(end, 4) : end;
        // The first test comes before the value is narrowed to size_t and added, so a huge count
        // cannot wrap into range.
        if (uint64_t(variable) > m_Size || first + size_t(variable) > m_Size)
            return RenderCommandRead::kBroken;
        view.values = m_Data + first;
        view.valueBytes = size_t(variable);
        end = first + size_t(variable);
    }
    // Moves on only after a whole command was accepted. A DrawMesh at 0 with 10 property bytes has
    // its payload at 8, its values at 112 and its end at 122; the next ID is read at 124.
    m_Position = end;
    return RenderCommandRead::kCommand;
}
