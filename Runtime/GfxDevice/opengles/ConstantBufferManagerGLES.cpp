/*
 * Keeps a CPU copy and a pooled GL buffer for each uniform block and moves changed bytes to the
 * GPU in one step. Add creates a block, FindIndex turns its key into an index and can give it a
 * slot, SetData writes through that index, and Apply uploads and binds. m_Keys and m_Entries grow
 * and shrink together, so one index serves both and holds until Clear. MarkUsed stamps the bound
 * buffers with the current frame, which lets a later Apply see that the GPU may still read them.
 */
#include "Runtime/GfxDevice/opengles/ConstantBufferManagerGLES.h"

#include <cstring>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/Memory/Allocation.h"

ConstantBufferManagerGLES::~ConstantBufferManagerGLES()
{
    Clear();
}

void ConstantBufferManagerGLES::Add(int32_t nameID, uint32_t size, const void* data)
{
    for (size_t i = 0; i < m_Keys.size(); ++i)
        if (m_Keys[i].nameID == nameID && m_Keys[i].size == size)
        {
            if (data != nullptr)
            {
                memcpy(m_Entries[i].data, data, size);
                m_Entries[i].dirty = true;
            }
            return;
        }
    Entry entry;
    // A size of 0 still asks for one byte, so the entry does not depend on what a zero-byte
    // request returns.
    entry.data = static_cast<uint8_t*>(VORNA_MALLOC(kMemGfxDevice, size > 0 ? size : 1));
    if (data != nullptr)
        memcpy(entry.data, data, size);
    else
        memset(entry.data, 0, size);
    entry.slot = -1;
    entry.dirty = true;
    // The entry starts dirty, so the first Apply fills this buffer with the whole block, zeros
    // included.
    entry.buffer = BufferManagerGLES::Get().AcquireBuffer((int32_t)size, kDataBufferUsageConstant, false);
    m_Entries.push_back(entry);
    m_Keys.push_back(Key{nameID, size});
}

uint32_t ConstantBufferManagerGLES::FindIndex(int32_t nameID, int32_t slot, uint32_t size)
{
    for (size_t i = 0; i < m_Keys.size(); ++i)
        if (m_Keys[i].nameID == nameID && m_Keys[i].size == size)
        {
            if (slot >= 0)
                m_Entries[i].slot = (int16_t)slot;
            return (uint32_t)i;
        }
    return kNotFound;
}

void ConstantBufferManagerGLES::ResetBindings()
{
    for (Entry& entry : m_Entries)
        entry.slot = -1;
}

void ConstantBufferManagerGLES::SetData(uint32_t index, uint32_t offset, const void* source, uint32_t length)
{
    // For a block of 64 bytes, offset 48 with length 16 passes, while length 20 is dropped whole
    // rather than cut.
    if (index >= m_Entries.size() || offset + length > m_Keys[index].size)
        return;
    uint8_t* destination = m_Entries[index].data + offset;
    if (memcmp(destination, source, length) == 0)
        return;
    memcpy(destination, source, length);
    m_Entries[index].dirty = true;
}

void ConstantBufferManagerGLES::Apply()
{
    ApiGLES* api = GLES::GetCurrentApi();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry& entry = m_Entries[i];
        if (entry.dirty)
        {
            const int32_t size = (int32_t)m_Keys[i].size;
            // Rewriting a buffer the GPU still reads could stall, so it goes back to the pool and
            // another takes its place. Nothing is lost, because the upload below sends the full
            // CPU copy.
            if (entry.buffer->IsInUse())
            {
                entry.buffer->Release();
                entry.buffer = BufferManagerGLES::Get().AcquireBuffer(size, kDataBufferUsageConstant, false);
            }
            entry.buffer->Upload(0, size, entry.data);
        }
        // Clean blocks are bound too, since FindIndex and ResetBindings change slots without
        // making a block dirty.
        if (entry.slot >= 0 && api != nullptr)
            api->BindUniformBufferBase(entry.slot, entry.buffer->GetName());
        entry.dirty = false;
    }
}

void ConstantBufferManagerGLES::MarkUsed()
{
    for (Entry& entry : m_Entries)
        if (entry.buffer != nullptr && entry.slot >= 0)
            entry.buffer->MarkUsed();
}

void ConstantBufferManagerGLES::Clear()
{
    for (Entry& entry : m_Entries)
    {
        VORNA_FREE(kMemGfxDevice, entry.data);
        if (entry.buffer != nullptr)
            entry.buffer->Release();
    }
    m_Entries.clear();
    m_Keys.clear();
}
