// A named, shared list of rendering commands recorded ahead of time (RenderCommandStream.h gives
// the encoding) and replayed at a camera's or a light's events. Each run prepares the stream
// (resolving references, acquiring temporaries, retaining material snapshots and reserving
// render nodes) and then executes it; the camera gives the temporaries and snapshots back after
// it has rendered. Streams exist only in memory, made by RenderingCommandWriter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/Cameras/CommandBuffers/RenderCommandStream.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class RenderNodeQueue;
struct ShaderPassContext;

// One temporary acquired by preparation under its property name (the texture may be null).
struct CommandBufferTemporary
{
    int32_t nameID;
    int32_t reserved;
    RenderTexture* texture;
};

class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    RenderingCommandBuffer();
    // The recorded content (stream of the same capacity, 64-byte aligned, the fourth word, node
    // count, shadow flag, name) with empty per-execution state.
    explicit RenderingCommandBuffer(const RenderingCommandBuffer& source);
    // Frees the stream and the lists; temporaries and snapshots were released after the render.
    ~RenderingCommandBuffer() override;
    RenderingCommandBuffer& operator=(const RenderingCommandBuffer&) = delete;

    void PrepareExecution(ShaderPassContext& context, RenderNodeQueue& queue);
    void Execute(ShaderPassContext& context, RenderNodeQueue& queue);
    // Only the global-property effects, on the shadow pass's sheet; needs the shadow flag.
    void ExecuteForShadows(ShaderPassContext& context, RenderTexture* defaultTarget);
    void ReleaseTemporaries();

    const uint8_t* GetStreamData() const { return m_Stream; }
    uint8_t* GetStreamData() { return m_Stream; }
    size_t GetStreamSize() const { return m_StreamSize; }
    size_t GetStreamCapacity() const { return m_StreamCapacity; }
    uint64_t GetStreamExtraWord() const { return m_StreamExtraWord; }
    void SetStreamExtraWord(uint64_t word) { m_StreamExtraWord = word; }
    int32_t GetNodeCount() const { return m_NodeCount; }
    bool GetShadowFlag() const { return m_ShadowFlag != 0; }
    const core::string& GetName() const { return m_Name; }
    const dynamic_array<CommandBufferTemporary>& GetTemporaries() const { return m_Temporaries; }
    size_t GetRetainedMaterialCount() const { return m_RetainedMaterials.size(); }
    RenderTexture* GetBuiltinTexture(int32_t type) const { return m_BuiltinTextures[type]; }

private:
    friend class RenderingCommandWriter;
    friend struct CommandBufferRun;

    // Room for `bytes` more at the end (the stream grows 64-byte aligned); the new bytes are zero.
    uint8_t* Grow(size_t bytes);

    uint8_t* m_Stream = nullptr;
    size_t m_StreamCapacity = 0;
    size_t m_StreamSize = 0;
    uint64_t m_StreamExtraWord = 0;
    int32_t m_NodeCount = 0;
    uint8_t m_ShadowFlag = 0;
    dynamic_array<CommandBufferTemporary> m_Temporaries;
    dynamic_array<SharedMaterialData*> m_RetainedMaterials;
    RenderTexture* m_BuiltinTextures[kBuiltinTargetCount] = {};
    core::string m_Name;
};
