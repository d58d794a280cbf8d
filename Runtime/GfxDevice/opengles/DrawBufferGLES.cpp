/*
 * Backs index and vertex buffers with GL buffers borrowed from the BufferManagerGLES pool. The
 * update mode picks the pool usage, and a change of mode gives the held buffer back. WriteData
 * uploads the whole contents at once, while BeginWrite and EndWrite form a pair that goes through
 * a GL mapping or, where mapping is missing, through m_Staging. m_Mapped and m_WriteOffset carry
 * that choice and the position from one to the other.
 */
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
constexpr int32_t kDrawBufferUsageStaticCopy = 3;
}

DrawBufferGLES::DrawBufferGLES(GfxBufferTarget target) : GfxBuffer(target), m_Usage(UsageForMode(target, 0))
{
}

DrawBufferGLES::~DrawBufferGLES()
{
    if (m_Buffer != nullptr)
        BufferManagerGLES::Get().ReleaseBuffer(m_Buffer);
}

int32_t DrawBufferGLES::UsageForMode(GfxBufferTarget target, uint32_t mode)
{
    // Index mode 1 gives 5, and so does a mode above 2; for other targets mode 2 gives 2 and a
    // mode above 3 falls back to 1.
    if (target == GfxBufferTarget::Index)
        return mode <= 2 ? 4 + (int32_t)mode : 5;
    return mode <= 3 ? (int32_t)mode : 1;
}

GLuint DrawBufferGLES::GetName() const
{
    return m_Buffer != nullptr ? m_Buffer->GetName() : 0;
}

void DrawBufferGLES::EnsureStorage(uint32_t bytes)
{
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    if (m_Buffer != nullptr)
    {
        // A buffer still in use is swapped rather than rewritten, so the new data does not land in
        // memory the GPU may be reading.
        if ((uint32_t)m_Buffer->GetSize() < bytes || m_Buffer->IsInUse())
        {
            pool.ReleaseBuffer(m_Buffer);
            m_Buffer = nullptr;
        }
        else if (m_Usage == kDrawBufferUsageStaticCopy)
            m_Buffer->EnsureStorage((int32_t)bytes);
    }
    if (m_Buffer == nullptr)
    {
        m_Buffer = pool.AcquireBuffer((int32_t)bytes, m_Usage, false);
        if (m_Usage == kDrawBufferUsageStaticCopy)
            m_Buffer->EnsureStorage((int32_t)bytes);
    }
}

DataBufferGLES* DrawBufferGLES::PrepareForGpuWrite()
{
    EnsureStorage(size);
    // The private EnsureStorage allocates storage for the static copy usage only, so the other
    // usages need this call before the GPU can write.
    m_Buffer->EnsureStorage((int32_t)size);
    return m_Buffer;
}

void DrawBufferGLES::WriteData(uint32_t mode, uint32_t flags, uint32_t bytes, const void* data)
{
    usageFlags = flags;
    if (mode != usageMode)
    {
        usageMode = mode;
        m_Usage = UsageForMode(target, mode);
        if (m_Buffer != nullptr)
            BufferManagerGLES::Get().ReleaseBuffer(m_Buffer);
        m_Buffer = nullptr;
    }
    size = bytes;
    EnsureStorage(bytes);
    // A buffer without storage that the write covers exactly takes one glBufferData.
    m_Buffer->Upload(0, (int32_t)bytes, data);
}

void* DrawBufferGLES::BeginWrite(uint32_t offset, uint32_t bytes)
{
    if (bytes == 0)
        bytes = size > offset ? size - offset : 0;
    if (GLES::GetCapsGLES().hasMapBufferRange)
    {
        GLbitfield access = 0;
        if (usageMode == 1)
        {
            EnsureStorage(offset + bytes);
            access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT |
                     GL_MAP_UNSYNCHRONIZED_BIT;
        }
        else if (usageMode == 2)
        {
            // Mode 2 appends, so a held buffer may be swapped only at offset 0. A swap at offset
            // 256 would lose bytes 0 to 255, which were written earlier.
            if (offset == 0 || m_Buffer == nullptr)
                EnsureStorage(std::max(size, offset + bytes));
            access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
        }
        else
            return nullptr;
        m_Mapped = true;
        m_WriteOffset = offset;
        return m_Buffer->Map((int32_t)offset, (int32_t)bytes, access);
    }
    m_Mapped = false;
    if (m_Staging.size() < size)
        m_Staging.resize_uninitialized(std::max<size_t>(size, (size_t)offset + bytes));
    m_WriteOffset = offset;
    return m_Staging.data() + offset;
}

void DrawBufferGLES::EndWrite(uint32_t bytes)
{
    if (m_Mapped)
    {
        // The mapping was made with explicit flushing, so written bytes must be flushed before the
        // unmap.
        m_Buffer->FlushMapped(0, (int32_t)bytes);
        m_Buffer->Unmap();
        m_Mapped = false;
        return;
    }
    if (m_Staging.empty())
        return;
    EnsureStorage(m_WriteOffset + bytes);
    m_Buffer->Upload((int32_t)m_WriteOffset, (int32_t)bytes, m_Staging.data() + m_WriteOffset);
    // Mode 0 gives its staging memory back after the upload; other modes keep it for the next
    // write.
    if (usageMode == 0)
    {
        m_Staging.clear();
        m_Staging.shrink_to_fit();
    }
}

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const VertexChannelLayout& layout)
{
    return VORNA_NEW(VertexDeclarationGLES, kMemVertexData)(layout);
}

void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    VORNA_DELETE(declaration, kMemVertexData);
}
