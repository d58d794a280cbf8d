// Buffer uploads: every one binds through the cached BindBuffer and leaves the buffer bound.
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"

// Allocates, fills, maps, copies and clears GL buffer objects by name. Each operation first binds
// the buffer through the state cache, then issues its GL call on the target that BindBuffer
// returned, because that may differ from the one the caller's index suggests. Since map, flush and
// unmap each rebind by name, other buffers may be bound between them.
GLuint ApiGLES::CreateBuffer(int32_t target, GLsizeiptr size, const void* data, GLenum usage)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    return BufferData(name, target, size, data, usage);
}

// Replaces the buffer's whole storage under the same name, so earlier contents are gone; null data
// allocates size bytes with undefined contents.
GLuint ApiGLES::BufferData(GLuint name, int32_t target, GLsizeiptr size, const void* data, GLenum usage)
{
    const GLenum glTarget = BindBuffer(name, target);
    glBufferData(glTarget, size, data, usage);
    return name;
}

void ApiGLES::BufferSubData(GLuint name, int32_t target, GLintptr offset, GLsizeiptr size, const void* data)
{
    const GLenum glTarget = BindBuffer(name, target);
    glBufferSubData(glTarget, offset, size, data);
}

void* ApiGLES::MapBufferRange(GLuint name, int32_t target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    const GLenum glTarget = BindBuffer(name, target);
    return glMapBufferRange(glTarget, offset, length, access);
}

void ApiGLES::UnmapBuffer(GLuint name, int32_t target)
{
    const GLenum glTarget = BindBuffer(name, target);
    glUnmapBuffer(glTarget);
}

// The offset counts from the start of the mapped range, not of the buffer: after mapping at 256,
// offset 0 flushes from byte 256. GL accepts this only for a mapping made with
// GL_MAP_FLUSH_EXPLICIT_BIT.
void ApiGLES::FlushMappedBufferRange(GLuint name, int32_t target, GLintptr offset, GLsizeiptr length)
{
    const GLenum glTarget = BindBuffer(name, target);
    glFlushMappedBufferRange(glTarget, offset, length);
}

void ApiGLES::CopyBufferSubData(GLuint source, GLuint destination, GLintptr sourceOffset, GLintptr destinationOffset,
                                GLsizeiptr size)
{
    BindBuffer(destination, kGLESBufferCopyWrite);
    if (!m_CacheValid || m_Buffers[kGLESBufferCopyRead] != source)
    {
        // Bound directly, because BindBuffer may choose the shared upload target and so displace
        // the destination bound just above.
        glBindBuffer(GL_COPY_READ_BUFFER, source);
        m_Buffers[kGLESBufferCopyRead] = source;
    }
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, sourceOffset, destinationOffset, size);
}

void ApiGLES::ClearBuffer(GLuint name, int32_t target)
{
    const GLenum glTarget = BindBuffer(name, target);
    const uint32_t zero = 0;
    if (glClearBufferData != nullptr)
        glClearBufferData(glTarget, GL_R32UI, GL_RED, GL_UNSIGNED_INT, &zero);
}

void ApiGLES::ClearBufferRange(GLuint name, int32_t target, GLintptr offset, GLsizeiptr size)
{
    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    const uint32_t zero = 0;
    if (g.hasClearBufferObject && glClearBufferSubData != nullptr)
    {
        const GLenum glTarget = BindBuffer(name, target);
        glClearBufferSubData(glTarget, GL_R32UI, offset, size, GL_RED, GL_UNSIGNED_INT, &zero);
    }
    else if (g.hasMapBufferRange)
    {
        uint32_t* words = static_cast<uint32_t*>(
            MapBufferRange(name, target, offset, size, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        // A failed map leaves nothing mapped, so there is nothing to unmap.
        if (words == nullptr)
            return;
        for (GLsizeiptr i = 0; i < size / 4; ++i)
            words[i] = zero;
        UnmapBuffer(name, target);
    }
}
