// The client-side objects of a device behind a client: the caller gets them at once, commands
// refer to them, and whoever executes the create command (the worker, or the client itself when it
// does not serialise) stores the real object in them. After creation only the thread that executes
// commands on the real device touches the real pointer.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/GfxDevice/ComputeProgramInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Utilities/dynamic_array.h"

// A vertex or index buffer: the real one and, while the client serialises, the staging memory a
// mapped write goes to.
class ThreadedBuffer : public GfxBuffer
{
public:
    explicit ThreadedBuffer(GfxBufferTarget target) : GfxBuffer(target) {}
    void* stagingMemory = nullptr;
    uint64_t stagingOffset = 0;
    uint64_t stagingSize = 0;
    GfxBuffer* real = nullptr;
};

// A declaration of one channel layout; the real one is looked up when a draw first needs it.
class ThreadedVertexDeclaration : public VertexDeclaration
{
public:
    explicit ThreadedVertexDeclaration(const VertexChannelLayout& layout) : VertexDeclaration(layout) {}
    VertexDeclaration* real = nullptr;
    // The real declaration on `device`, looked up and kept on first use.
    VertexDeclaration* GetReal(GfxDevice& device)
    {
        if (real == nullptr)
            real = device.LookupVertexDeclaration(layout);
        return real;
    }
};

// One cache of client declarations shared by every client: the first reference creates it, the
// last release destroys it.
class ThreadedVertexDeclarationCache : public VertexDeclarationCache
{
public:
    ~ThreadedVertexDeclarationCache() override;
    static ThreadedVertexDeclarationCache* Acquire();
    static void Release(ThreadedVertexDeclarationCache* cache);
    // The shared cache while any client holds it (for tests), else null.
    static ThreadedVertexDeclarationCache* GetShared();

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;

private:
    ThreadedVertexDeclarationCache() = default;
    std::atomic<int32_t> m_References{1};
};

class ThreadedGPUSkinPoseBuffer
{
public:
    int32_t boneCount = 0;
    void* real = nullptr;
};

// The client's record of a state description; the opaque state pointer handed out is its address.
template <class Desc, class State>
struct ClientStateRecord
{
    Desc desc;
    State* real;
};
using ClientBlendState = ClientStateRecord<BlendStateDesc, DeviceBlendState>;
using ClientDepthState = ClientStateRecord<DepthStateDesc, DeviceDepthState>;
using ClientStencilState = ClientStateRecord<StencilStateDesc, DeviceStencilState>;
using ClientRasterState = ClientStateRecord<RasterStateDesc, DeviceRasterState>;

// A render surface as the client hands it out (48 bytes): the shared description, the real
// surface's record and what is pending on the surface.
struct ClientRenderSurface
{
    enum LoadState : uint32_t
    {
        kNothingPending = 0,
        kCleared = 1,
        kDrawnInto = 2,
        kLeftAfterUse = 3,
    };
    RenderSurfaceBase base;
    RenderSurfaceBase* real;
    uint32_t loadState;
};
static_assert(sizeof(ClientRenderSurface) == 48, "a client surface record is 48 bytes");

// Compute handles. A program's handle is its cell. Constant buffers are named by 32-bit ids, so
// the client hands out ids of its own and keeps the cell of each; the cell holds the real id.
// Uniforms set on a program wait in its cell (main thread only) and travel with the next upload,
// each as its parameter, its size and its bytes padded to 4.
struct alignas(16) ThreadedComputeProgram
{
    void* real = nullptr;
    uint32_t stagedCount = 0;
    dynamic_array<uint8_t> staged{kMemGfxThread};
};
struct ThreadedComputeUniformHeader
{
    ComputeValueInfo parameter;
    uint32_t size;
};
struct alignas(16) ThreadedComputeConstantBuffer
{
    uint32_t real;
    int32_t size;
};

// The real objects behind the client's handles, for a call made on the real device.
namespace gfxclient
{
inline GfxBuffer* Real(GfxBuffer* buffer) { return buffer != nullptr ? static_cast<ThreadedBuffer*>(buffer)->real : nullptr; }
inline RenderSurfaceBase* Real(const RenderSurfaceBase* surface)
{
    return surface != nullptr ? reinterpret_cast<const ClientRenderSurface*>(surface)->real : nullptr;
}
template <class Desc, class State>
State* RealState(const State* state)
{
    return state != nullptr ? reinterpret_cast<const ClientStateRecord<Desc, State>*>(state)->real : nullptr;
}
inline DeviceBlendState* Real(const DeviceBlendState* state) { return RealState<BlendStateDesc>(state); }
inline DeviceDepthState* Real(const DeviceDepthState* state) { return RealState<DepthStateDesc>(state); }
inline DeviceStencilState* Real(const DeviceStencilState* state) { return RealState<StencilStateDesc>(state); }
inline DeviceRasterState* Real(const DeviceRasterState* state) { return RealState<RasterStateDesc>(state); }
inline void* RealComputeProgram(void* program)
{
    return program != nullptr ? static_cast<ThreadedComputeProgram*>(program)->real : nullptr;
}

// Points the client's main colour and depth records at the real device's main surfaces and copies
// their descriptions, keeping the records' own back-buffer mark.
void AdoptRealMainSurfaces(GfxDevice& real, RenderSurfaceBase* color, RenderSurfaceBase* depth);

// A value of any type as the real device takes it: handles replaced by their real objects.
class Translator
{
public:
    explicit Translator(GfxDevice& real) : m_Real(real) {}

    template <class T>
    decltype(auto) operator()(T&& value)
    {
        using Bare = std::remove_cv_t<std::remove_reference_t<T>>;
        if constexpr (std::is_same_v<Bare, GfxBuffer*> || std::is_same_v<Bare, const RenderSurfaceBase*> ||
                      std::is_same_v<Bare, const DeviceBlendState*> || std::is_same_v<Bare, const DeviceDepthState*> ||
                      std::is_same_v<Bare, const DeviceStencilState*> || std::is_same_v<Bare, const DeviceRasterState*>)
            return Real(value);
        else if constexpr (std::is_same_v<Bare, RenderSurfaceBase*>)
        {
            // Held as a copy, so a reference parameter (DiscardContents) binds to it.
            RenderSurfaceBase*& slot = m_Surfaces[m_NextSurface++ % kSurfaceSlots];
            slot = Real(value);
            return static_cast<RenderSurfaceBase*&>(slot);
        }
        else if constexpr (std::is_same_v<Bare, VertexDeclaration*>)
            return value != nullptr ? static_cast<ThreadedVertexDeclaration*>(value)->GetReal(m_Real) : value;
        else if constexpr (std::is_same_v<Bare, RenderSurfaceSetup>)
        {
            m_Setup = value;
            for (int32_t i = 0; i < kMaxRenderTargets; ++i)
                m_Setup.color[i] = Real(m_Setup.color[i]);
            m_Setup.depth = Real(m_Setup.depth);
            return static_cast<const RenderSurfaceSetup&>(m_Setup);
        }
        else if constexpr (std::is_same_v<Bare, VertexStreamSource>)
        {
            m_Stream = value;
            m_Stream.buffer = Real(m_Stream.buffer);
            return static_cast<const VertexStreamSource&>(m_Stream);
        }
        else
            return std::forward<T>(value);
    }

private:
    enum : uint32_t
    {
        kSurfaceSlots = 4,
    };
    GfxDevice& m_Real;
    RenderSurfaceBase* m_Surfaces[kSurfaceSlots] = {};
    uint32_t m_NextSurface = 0;
    RenderSurfaceSetup m_Setup{};
    VertexStreamSource m_Stream{};
};
} // namespace gfxclient
