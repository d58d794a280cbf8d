// The payloads of the render commands that no payload kind of the device-call list carries
// (GfxCommandCodec.h): a serialised sheet, program values written in place, bytes the client
// staged, handles the client maps to its own ids, the present and context protocols, and the
// commands of the stream itself that carry something. Each is one transfer run by the writer, the
// reader and the measure alike (GfxCommandItems.h). A reader never keeps an in-place item of a
// command across a later bulk-data item of the same command: reading bulk data releases what the
// command read before it.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/GfxCommandItems.h"
#include "Runtime/GfxDevice/threaded/GfxDisplayList.h"
#include "Runtime/GfxDevice/threaded/ThreadedResources.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace gfxcommand
{
template <class S, class T>
void InPlaceArray(S& s, const T*& values, uint32_t count)
{
    const void* bytes = values;
    s.InPlace(bytes, count * static_cast<uint32_t>(sizeof(T)), alignof(T) > 4 ? 8 : 4);
    values = static_cast<const T*>(bytes);
}
template <class S, class T>
void BulkData(S& s, const T*& values, uint32_t size, bool byPointer)
{
    const void* bytes = values;
    s.Data(bytes, size, byPointer);
    values = static_cast<const T*>(bytes);
}
// A count read from a stream is never negative.
inline int32_t Count(int32_t count) { return count > 0 ? count : 0; }
} // namespace gfxcommand

// The client's main colour and depth records, which the executing side fills with the main
// surfaces of the context just reset.
struct GfxCommandPayload_ResetStateForContext
{
    struct Arguments
    {
        RenderSurfaceBase* color;
        RenderSurfaceBase* depth;
    };
    template <class S>
    static void Transfer(S& s, Arguments& a)
    {
        s.Wide(a.color);
        s.Wide(a.depth);
    }
};

// The sheet's own serialised form, read back into a sheet of the worker's.
struct GfxCommandPayload_ApplyPropertySheetCopy
{
    struct Arguments
    {
        const ShaderPropertySheet* sheet;
        uint64_t size;
        const void* bytes;
    };
    template <class S>
    static void Transfer(S& s, Arguments& a)
    {
        if constexpr (!S::kReads)
            a.size = a.sheet->GetSerializedSize();
        s.Wide(a.size);
        if (a.size > 0xFFFFFFFFu)
            a.size = 0;
        if constexpr (std::is_same_v<S, GfxCommandWriter>)
        {
            if (uint8_t* bytes = s.Reserve(static_cast<uint32_t>(a.size)))
                a.sheet->WriteToCommandStream(bytes);
        }
        else
            s.Inline(a.bytes, static_cast<uint32_t>(a.size));
    }
};

// The stages with a program, then for each its program, parameter set and the size of its values,
// and the values, which the reader uses in place. A writer given the parameter sets and
// sheets (SetShadersWithParameters) writes the values straight into the reserved stream memory.
struct GfxCommandPayload_SetShadersMainThread
{
    struct Arguments
    {
        GpuProgramStageBindings bindings;
        // The writer's side only: where each stage's values began in the stream; the sets and
        // sheets to write the values from (null: the bindings' buffers are copied), the built-ins
        // they read, the patch lists that gather where values from a sheet or a built-in lie, and
        // whether a texture was missing (it has no patch entry).
        uint32_t valueOffsets[5];
        const GpuProgramStageParameters* sources;
        const BuiltinShaderParamValues* builtins;
        GpuProgramPatchLists* patches;
        bool missingTexture;
    };
    // A stage's program, parameter set and value size as one block (24 bytes at 8).
    struct StageHead
    {
        GpuProgram* program;
        const ProgramParameterSet* set;
        uint32_t size;
        uint32_t unused;
    };
    static_assert(sizeof(StageHead) == 24, "a stage's head is 24 bytes");
    template <class S>
    static void Transfer(S& s, Arguments& a)
    {
        // Only the stages with a program travel (most draws bind one or two of the five).
        uint32_t stages = 0;
        if constexpr (!S::kReads)
            for (int32_t stage = 0; stage < 5; ++stage)
                stages |= a.bindings.programs[stage] != nullptr ? 1u << stage : 0u;
        s.Word(stages);
        for (int32_t stage = 0; stage < 5; ++stage)
        {
            if ((stages & (1u << stage)) == 0)
            {
                a.bindings.programs[stage] = nullptr;
                a.bindings.parameterSets[stage] = nullptr;
                a.bindings.parameterBuffers[stage] = nullptr;
                a.bindings.parameterSizes[stage] = 0;
                continue;
            }
            if constexpr (S::kReads)
            {
                const void* bytes = nullptr;
                s.InPlace(bytes, sizeof(StageHead), 8);
                StageHead head{};
                if (bytes != nullptr)
                    std::memcpy(&head, bytes, sizeof(head));
                a.bindings.programs[stage] = head.program;
                a.bindings.parameterSets[stage] = head.set;
                a.bindings.parameterSizes[stage] = head.size;
            }
            else if constexpr (std::is_same_v<S, GfxCommandWriter>)
            {
                if (uint8_t* bytes = s.ReserveBlock(sizeof(StageHead), 8))
                {
                    const StageHead head{a.bindings.programs[stage], a.bindings.parameterSets[stage],
                                         a.bindings.parameterSizes[stage], 0};
                    std::memcpy(bytes, &head, sizeof(head));
                }
            }
            else
                s.Block(nullptr, sizeof(StageHead), 8);
            if constexpr (std::is_same_v<S, GfxCommandWriter>)
            {
                if (a.sources != nullptr)
                {
                    const uint32_t size = a.bindings.parameterSizes[stage];
                    uint8_t* bytes = s.Reserve(size);
                    s.Mark(a.valueOffsets[stage]);
                    if (bytes != nullptr)
                        ApplyGpuProgramParameters(*a.sources->parameters[stage], a.sources->local, a.sources->global,
                                                  *a.builtins, bytes, size, a.valueOffsets[stage], a.patches,
                                                  &a.missingTexture);
                    continue;
                }
            }
            const void* values = a.bindings.parameterBuffers[stage];
            s.Inline(values, a.bindings.parameterSizes[stage]);
            s.Mark(a.valueOffsets[stage]);
            a.bindings.parameterBuffers[stage] = static_cast<const uint8_t*>(values);
        }
    }
};

// Whether the worker signals the present, and the present's number (8 bytes).
struct GfxCommandPayload_PresentFrame
{
    struct Arguments
    {
        uint8_t signalPresent;
        uint8_t hasRectangle;
        uint8_t unused[2];
        int32_t presentNumber;
    };
    template <class S>
    static void Transfer(S& s, Arguments& a) { s.Block(&a, sizeof(a), 4); }
};

// The buffer, the staged range, then the staged bytes (never by pointer).
struct GfxCommandPayload_EndBufferWrite
{
    struct Arguments
    {
        GfxBuffer* buffer;
        uint64_t offset;
        uint64_t size;
        const void* data;
    };
    template <class S>
    static void Transfer(S& s, Arguments& a)
    {
        s.Wide(a.buffer);
        s.Wide(a.offset);
        s.Wide(a.size);
        if (a.size > 0xFFFFFFFFu)
            a.size = 0;
        gfxcommand::BulkData(s, a.data, static_cast<uint32_t>(a.size), false);
    }
};

// A filled dynamic-VBO chunk: the header, then the used vertices and indices, always chunked.
struct GfxCommandPayload_DynamicVBOChunk
{
    struct Arguments
    {
        uint32_t stride;
        uint32_t vertexCount;
        uint32_t indexCount;
        int32_t topology;
        DynamicVBOChunkHandle handle;
        const void* vertices;
        const void* indices;
    };
    static uint32_t VertexBytes(const Arguments& a)
    {
        const uint64_t size = uint64_t(a.stride) * a.vertexCount;
        return size <= 0xFFFFFFFFu ? static_cast<uint32_t>(size) : 0u;
    }
    template <class S>
    static void Transfer(S& s, Arguments& a)
    {
        s.Block(&a, offsetof(Arguments, vertices), 8);
        s.Chunked(a.vertices, VertexBytes(a));
        if (a.indexCount > 0 && a.indexCount <= 0x7FFFFFFFu)
            s.Chunked(a.indices, a.indexCount * 2u);
        else
            a.indices = nullptr;
    }
};

// A draw of the last released chunk: bindings, channels, declaration, chunk, then the draws.
struct GfxCommandPayload_DynamicVBODraw
{
    struct Arguments
    {
        VertexInputBindings bindings;
        uint32_t channelMask;
        VertexDeclaration* declaration;
        DynamicVBOChunkHandle handle;
        int32_t paramCount;
        const DynamicVBODrawParams* params;
    };
    template <class S>
    static void Transfer(S& s, Arguments& a)
    {
        s.Block(&a, offsetof(Arguments, params), 8);
        a.paramCount = gfxcommand::Count(a.paramCount);
        gfxcommand::InPlaceArray(s, a.params, static_cast<uint32_t>(a.paramCount > 0 ? a.paramCount : 1));
    }
};

// The list; then its patch values, one block for each kind with entries (floats, vectors,
// matrices, texture bindings, buffers), each as long as the list's entries of that kind take.
struct GfxCommandPayload_CallDisplayList
{
    struct Arguments
    {
        void* list;
        const uint8_t* blocks[kPatchKindCount];
    };
    template <class S>
    static void Transfer(S& s, Arguments& a)
    {
        s.Wide(a.list);
        const ThreadedDisplayList* list = static_cast<const ThreadedDisplayList*>(a.list);
        for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
        {
            const uint32_t size = list != nullptr ? list->GetPatches().BlockSize(kind) : 0u;
            const void* block = a.blocks[kind];
            if (size > 0)
                s.Inline(block, size);
            a.blocks[kind] = size > 0 ? static_cast<const uint8_t*>(block) : nullptr;
        }
    }
};

// The client's constant-buffer cells (each with its size); the executing side stores the real ids.
struct GfxCommandPayload_NewComputeConstantBuffers
{
    struct Arguments
    {
        int32_t count;
        ThreadedComputeConstantBuffer* const* cells;
    };
    template <class S>
    static void Transfer(S& s, Arguments& a)
    {
        s.Word(a.count);
        a.count = gfxcommand::Count(a.count);
        gfxcommand::InPlaceArray(s, a.cells, static_cast<uint32_t>(a.count));
    }
};
struct GfxCommandPayload_DeleteComputeConstantBuffers : GfxCommandPayload_NewComputeConstantBuffers {};
// The program's cell and the uniforms staged on it (ThreadedComputeUniformHeader records), then the
// constant upload with the client's constant-buffer cells for its ids and the bytes it reads.
struct GfxCommandPayload_UploadComputeConstants
{
    struct Arguments
    {
        void* program;
        uint32_t count;
        uint64_t size;
        const void* values;
        ComputeConstantUpload upload;
        ThreadedComputeConstantBuffer* cells[kMaxComputeConstantBuffers];
        uint64_t dataSize;
        const void* data;
    };
    template <class S>
    static void Transfer(S& s, Arguments& a)
    {
        s.Wide(a.program);
        s.Word(a.count);
        s.Wide(a.size);
        s.Block(&a.upload, sizeof(a.upload), 4);
        s.Block(a.cells, sizeof(a.cells), 8);
        s.Wide(a.dataSize);
        if (a.size > 0xFFFFFFFFu)
            a.size = 0;
        if (a.dataSize > 0xFFFFFFFFu)
            a.dataSize = 0;
        s.Chunked(a.values, static_cast<uint32_t>(a.size));
        s.Chunked(a.data, static_cast<uint32_t>(a.dataSize));
    }
};

// The measure's and the writer's answer to a command that needs `stretch` bytes of the ring in one
// piece: false (logged) when the ring can never hold that much for it. Inline: every command sent
// behind a render thread asks; only the refusal is out of line.
bool RefuseGfxCommandTooLong(const CommandStreamBuffer& stream, uint32_t stretch, int32_t id);
inline bool GfxCommandFitsStream(const CommandStreamBuffer& stream, uint32_t stretch, int32_t id)
{
    return stretch <= stream.GetChunkLimit() || RefuseGfxCommandTooLong(stream, stretch, id);
}
