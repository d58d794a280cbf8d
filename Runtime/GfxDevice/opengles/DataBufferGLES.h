// A GL buffer object of the GLES device with the frames in which it was allocated, written
// and last read by the GPU, so the pool can tell when it may be rewritten.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/opengles/ApiGLESEntryPoints.h"

class BufferManagerGLES;

enum : int32_t
{
    kDataBufferUsageCount = 11,
    kDataBufferUsageConstant = 8,
};

class DataBufferGLES
{
public:
    // With allocateNow the storage is made at once and cleared.
    DataBufferGLES(BufferManagerGLES& manager, int32_t size, int32_t usage, bool allocateNow);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    // Hands the buffer back to its pool (a pooled buffer is never deleted directly).
    void Release();
    void Allocate(int32_t size, const void* data);
    void EnsureStorage(int32_t size);
    // A whole-buffer upload to a buffer without storage is one glBufferData with the data.
    void Upload(int32_t offset, int32_t size, const void* data);
    // Maps a range (allocating storage first when needed); access is GL's map bits.
    void* Map(int32_t offset, int32_t length, GLbitfield access);
    void FlushMapped(int32_t offset, int32_t length);
    void Unmap();
    void CopyFrom(DataBufferGLES& source, int32_t sourceOffset, int32_t destinationOffset, int32_t size);
    void MarkWritten();
    void MarkUsed();
    bool IsInUse() const;
    // The GL name is dropped without a GL call (the context is gone).
    void ForgetName() { m_Name = 0; }

    GLuint GetName() const { return m_Name; }
    int32_t GetSize() const { return m_Size; }
    int32_t GetUsage() const { return m_Usage; }
    GLenum GetGLUsage() const { return m_GLUsage; }
    bool IsAllocated() const { return m_Allocated; }
    uint32_t GetUseFrame() const { return m_UseFrame; }

private:
    int32_t UpdateTarget() const;

    BufferManagerGLES& m_Manager;
    GLuint m_Name = 0;
    int32_t m_Size;
    int32_t m_Usage;
    GLenum m_GLUsage;
    bool m_Allocated = false;
    bool m_MappedReadOnly = false;
    uint32_t m_AllocationFrame = 0;
    uint32_t m_WriteFrame = 0;
    uint32_t m_UseFrame = 0;
};
