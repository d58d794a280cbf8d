// Geometry generated every frame goes into the device's dynamic vertex buffer in chunks:
// ask for room, write, release with what was written, draw, all within one frame. This holds
// the chunk protocol every device shares (handles, per-frame validity, quad emulation).
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/dynamic_array.h"

struct DynamicVBOChunkRecord
{
    bool indexed;
    uint32_t stride;
    uint32_t vertexCount;
    uint32_t indexCount;
    int32_t topology;
    GfxBuffer* vertexBuffer;
    GfxBuffer* indexBuffer;
    uint32_t vertexByteOffset;
    uint32_t indexByteOffset;
};

// One draw of a released chunk; only the first element's stride is used.
struct DynamicVBODrawParams
{
    uint32_t stride;
    uint32_t vertexByteOffset;
    uint32_t vertexCount;
    uint32_t indexByteOffset;
    uint32_t indexCount;
};

class DynamicVBO
{
public:
    // nativeQuads: the device draws the quad topology itself (else quads become triangles).
    explicit DynamicVBO(bool nativeQuads);
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // False (with null pointers) when memory cannot be had. The generic back end, which both real
    // devices use, runs inline in the caller (GenericDynamicVBO.h); any other through the virtual
    // GetChunkVirtual and ReleaseChunkVirtual.
    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t topology,
                  DynamicVBOChunkHandle* handle);
    void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices);
    virtual void DrawChunk(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings,
                           uint32_t availableChannels, VertexDeclaration* declaration,
                           const DynamicVBODrawParams* params, int32_t paramCount);
    // The frame's reset; frameNumber is the one that ended.
    virtual void ResetForFrame(uint32_t frameNumber) = 0;

    // The frame number that ends (then incremented); resets the main-thread id counter.
    static uint32_t BeginFrame();
    static uint32_t GetFrameNumber();
    // A fresh handle with an id and stamp of this VBO's scheme.
    DynamicVBOChunkHandle AllocateChunkHandle();
    bool IsChunkValid(const DynamicVBOChunkHandle& handle) const;
    bool IsRenderThreadVBO() const { return m_RenderThread; }
    bool IsChunkActive() const { return m_ChunkActive; }

protected:
    // The generic back end's constructor says so (GetChunk and ReleaseChunk then run its steps).
    void MarkGeneric() { m_Generic = true; }
    // The chunk protocol of a back end other than the generic one; these run it over the virtual
    // steps below.
    virtual bool GetChunkVirtual(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t topology,
                                 DynamicVBOChunkHandle* handle);
    virtual void ReleaseChunkVirtual(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices);

    // create: the handle's slot, which the caller then fills whole (its old contents are left).
    virtual DynamicVBOChunkRecord* GetChunkRecord(const DynamicVBOChunkHandle&, bool) { return nullptr; }
    // The chunk's record (null when it has none) is looked up once per get or release and
    // handed to every step after it.
    virtual void* AcquireVertexMemory(uint32_t bytes, DynamicVBOChunkRecord* record) = 0;
    virtual void* AcquireIndexMemory(uint32_t bytes, DynamicVBOChunkRecord* record) = 0;
    // The ranges are the caller's scratch: the back end may rebase them in place.
    virtual void DrawChunkBackend(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings,
                                  uint32_t availableChannels, VertexDeclaration* declaration,
                                  DrawBuffersRange* ranges, int32_t rangeCount, uint32_t stride) = 0;
    virtual void ReleaseChunkBackend(DynamicVBOChunkRecord* record, uint32_t vertices, uint32_t indices) = 0;

    // Inline: the protocol gives a fresh handle to nearly every chunk.
    void AssignHandle(DynamicVBOChunkHandle& handle)
    {
        if (m_RenderThread)
        {
            handle.id = int32_t(s_RenderThreadIds++);
            handle.frameStamp = int32_t(0x80000000u);
            return;
        }
        handle.id = int32_t(s_MainThreadIds.fetch_add(1, std::memory_order_relaxed));
        handle.frameStamp = int32_t(CurrentStamp());
    }
    // A handle (not empty) stamped with a frame that has ended.
    bool IsHandleOfEndedFrame(const DynamicVBOChunkHandle& handle) const
    {
        return !m_RenderThread && handle.frameStamp >= 0 && uint32_t(handle.frameStamp) != CurrentStamp();
    }
    // GetChunk and ReleaseChunk over the steps of backend, this object or a final back end
    // (DynamicVBOProtocol.h).
    template<class Backend>
    bool GetChunkThrough(Backend& backend, uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t topology,
                         DynamicVBOChunkHandle* handle);
    template<class Backend>
    void ReleaseChunkThrough(Backend& backend, DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices);
    // The render-thread id counter, reset by the per-frame reset.
    static void ResetRenderThreadIds() { s_RenderThreadIds = 0; }

private:
    // The released quads of an emulated chunk as triangles, out of the common path's way.
    template<class Backend>
    void TriangulateQuads(Backend& backend, DynamicVBOChunkRecord* record, uint32_t vertices, uint32_t indices);
    static uint32_t CurrentStamp() { return s_FrameNumber.load(std::memory_order_relaxed) & 0x7fffffffu; }

    // Chunk ids of the main thread (job threads take them too) and of the render thread, and the
    // frame number main-thread handles are stamped with.
    static inline std::atomic<uint32_t> s_MainThreadIds{0};
    static inline uint32_t s_RenderThreadIds = 0;
    static inline std::atomic<uint32_t> s_FrameNumber{0};

    dynamic_array<uint16_t> m_QuadIndices{kMemTempAlloc};
    bool m_ChunkActive = false;
    bool m_RenderThread;
    bool m_NativeQuads;
    bool m_Generic = false;
};

// The generic back end's steps and the inline GetChunk and ReleaseChunk.
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
