/*
 * Wraps one GL buffer object, creates its storage on demand and notes the frames in which it is
 * allocated, written and used. Upload, Map and CopyFrom first make sure that storage exists, so a
 * buffer can start out with only a size. GL calls go through the current ApiGLES, and frame
 * numbers come from the manager. MarkUsed records a use by the GPU, and IsInUse compares that
 * frame with the last completed one.
 */
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace databuffergles
{
// Indexed by usage number: kDataBufferUsageConstant is 8 and gives GL_DYNAMIC_DRAW. The list must
// grow with kDataBufferUsageCount, or the added entries would be zero.
const GLenum kUsageHints[kDataBufferUsageCount] = {GL_STATIC_DRAW,  GL_DYNAMIC_DRAW, GL_STREAM_DRAW, GL_STATIC_COPY,
                                                   GL_STATIC_DRAW,  GL_DYNAMIC_DRAW, GL_STREAM_DRAW, GL_STATIC_DRAW,
                                                   GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW};

GLenum UsageHint(int32_t usage)
{
    if (usage >= 0 && usage < kDataBufferUsageCount)
        return kUsageHints[usage];
    PrintConsole("ERROR: Invalid DataBufferGLES usage: %d", usage);
    return GL_DYNAMIC_DRAW;
}

// Needs a current API, as the pointer is dereferenced directly; the destructor checks for one
// before calling this.
ApiGLES& Api()
{
    return *GLES::GetCurrentApi();
}
}

DataBufferGLES::DataBufferGLES(BufferManagerGLES& manager, int32_t size, int32_t usage, bool allocateNow)
    : m_Manager(manager), m_Size(size), m_Usage(usage), m_GLUsage(databuffergles::UsageHint(usage))
{
    if (!allocateNow)
        return;
    // Storage made from a null pointer has undefined contents, so it is cleared right after.
    Allocate(size, nullptr);
    ApiGLES& api = databuffergles::Api();
    if (GLES::GetCapsGLES().hasClearBufferObject)
        api.ClearBuffer(m_Name, UpdateTarget());
    else
        api.ClearBufferRange(m_Name, UpdateTarget(), 0, m_Size);
}

DataBufferGLES::~DataBufferGLES()
{
    if (m_Name != 0 && GLES::GetCurrentApi() != nullptr)
        databuffergles::Api().DeleteBuffer(m_Name);
}

// Picks the binding point for data calls. No draw reads from the copy-write target, so uploads
// through it leave vertex and index bindings alone. With isMaliBufferBinding, usages 0 to 2 and 4
// to 6 go to the vertex and index targets instead, while usage 8 still takes copy-write where it
// exists.
int32_t DataBufferGLES::UpdateTarget() const
{
    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    const bool vertex = m_Usage >= 0 && m_Usage <= 2;
    const bool index = m_Usage >= 4 && m_Usage <= 6;
    if (g.isMaliBufferBinding && (vertex || index))
        return index ? kGLESBufferElementArray : kGLESBufferArray;
    if (g.hasCopyBuffer)
        return kGLESBufferCopyWrite;
    return index ? kGLESBufferElementArray : kGLESBufferArray;
}

void DataBufferGLES::Release()
{
    m_Manager.ReleaseBuffer(this);
}

void DataBufferGLES::Allocate(int32_t size, const void* data)
{
    ApiGLES& api = databuffergles::Api();
    // An existing name is kept and only its storage is replaced, so the old contents are gone
    // afterwards.
    if (m_Name != 0 && m_Name != kGLESInvalidName)
        api.BufferData(m_Name, UpdateTarget(), size, data, m_GLUsage);
    else
        m_Name = api.CreateBuffer(UpdateTarget(), size, data, m_GLUsage);
    m_Size = size;
    m_AllocationFrame = m_Manager.GetCurrentFrame();
    m_Allocated = true;
}

void DataBufferGLES::EnsureStorage(int32_t size)
{
    if (m_Allocated && m_Size >= size)
        return;
    Allocate(size, nullptr);
}

void DataBufferGLES::Upload(int32_t offset, int32_t size, const void* data)
{
    if (!m_Allocated)
    {
        // Only an upload of the whole buffer can create the storage with its data. A partial one
        // needs storage of the full size first, since glBufferSubData cannot enlarge it.
        if (offset == 0 && size == m_Size)
        {
            Allocate(size, data);
            MarkWritten();
            return;
        }
        Allocate(m_Size, nullptr);
    }
    if (data != nullptr)
        databuffergles::Api().BufferSubData(m_Name, UpdateTarget(), offset, size, data);
    MarkWritten();
}

void* DataBufferGLES::Map(int32_t offset, int32_t length, GLbitfield access)
{
    if (!m_Allocated)
        Allocate(m_Size, nullptr);
    // A mapping with only the read bit leaves the write frame alone at Unmap; read plus write
    // counts as a write.
    m_MappedReadOnly = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return databuffergles::Api().MapBufferRange(m_Name, UpdateTarget(), offset, length, access);
}

void DataBufferGLES::FlushMapped(int32_t offset, int32_t length)
{
    if (GLES::GetCapsGLES().hasMapBufferRange)
        databuffergles::Api().FlushMappedBufferRange(m_Name, UpdateTarget(), offset, length);
}

void DataBufferGLES::Unmap()
{
    databuffergles::Api().UnmapBuffer(m_Name, UpdateTarget());
    if (!m_MappedReadOnly)
        MarkWritten();
}

void DataBufferGLES::CopyFrom(DataBufferGLES& source, int32_t sourceOffset, int32_t destinationOffset, int32_t size)
{
    if (!m_Allocated)
        Allocate(m_Size, nullptr);
    databuffergles::Api().CopyBufferSubData(source.GetName(), m_Name, sourceOffset, destinationOffset, size);
    MarkWritten();
}

void DataBufferGLES::MarkWritten()
{
    m_WriteFrame = m_Manager.GetCurrentFrame();
}

void DataBufferGLES::MarkUsed()
{
    m_UseFrame = m_Manager.GetCurrentFrame();
}

bool DataBufferGLES::IsInUse() const
{
    // Used in frame 7 with frame 6 completed, the buffer is busy; once frame 7 completes it is
    // free.
    return m_Manager.GetCurrentFrame() >= m_UseFrame && m_Manager.GetCompletedFrame() < m_UseFrame;
}
