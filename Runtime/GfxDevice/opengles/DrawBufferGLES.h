// The GLES index and vertex buffers: a pooled GL buffer taken at the first write (and
// replaced by a fresh one whenever the GPU may still read it), written whole, through a GL
// mapping, or through a CPU staging copy where mapping is missing.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/dynamic_array.h"

class DataBufferGLES;

class DrawBufferGLES : public GfxBuffer
{
public:
    explicit DrawBufferGLES(GfxBufferTarget target);
    ~DrawBufferGLES() override;

    // Buffer-pool usage kind of an update mode for the target (index buffers 4..6, vertex 0..3).
    static int32_t UsageForMode(GfxBufferTarget target, uint32_t mode);

    void WriteData(uint32_t mode, uint32_t flags, uint32_t size, const void* data);
    // Size 0: from the offset to the end. Null for a static or GPU-written buffer where GL
    // mapping exists.
    void* BeginWrite(uint32_t offset, uint32_t size);
    void EndWrite(uint32_t bytes);

    GLuint GetName() const;
    DataBufferGLES* GetDataBuffer() const { return m_Buffer; }
    // A data buffer with storage of the buffer's size that the GPU is not using, for the GPU to
    // write (transform feedback).
    DataBufferGLES* PrepareForGpuWrite();

private:
    void EnsureStorage(uint32_t size);

    DataBufferGLES* m_Buffer = nullptr;
    int32_t m_Usage;
    dynamic_array<uint8_t> m_Staging{kMemGfxDevice};
    bool m_Mapped = false;
    uint32_t m_WriteOffset = 0;
};

// The declaration of one channel layout: a copy of the layout, nothing else.
class VertexDeclarationGLES : public VertexDeclaration
{
public:
    using VertexDeclaration::VertexDeclaration;
};

class VertexDeclarationCacheGLES : public VertexDeclarationCache
{
protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
