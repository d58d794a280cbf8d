/*
 * Recycles GL data buffers so that frequent requests need not create new ones. Released buffers
 * wait in a pending list while still in use, then move to free pools kept per usage and ordered by
 * size, from which AcquireBuffer draws. AdvanceFrame drives this once per frame: it polls fences
 * to learn which frames have finished, moves idle buffers to the pools and periodically deletes
 * ones left unused. Buffers that callers currently hold are in neither container, so Destroy and
 * ForgetAll do not reach them.
 */
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/Memory/Allocation.h"

namespace buffermanagergles
{
BufferManagerGLES* s_Pool = nullptr;
}

// Creates the shared pool on first use; after Destroy or ForgetAll the next call makes a fresh
// one.
BufferManagerGLES& BufferManagerGLES::Get()
{
    if (buffermanagergles::s_Pool == nullptr)
        buffermanagergles::s_Pool = VORNA_NEW(BufferManagerGLES, kMemGfxDevice)();
    return *buffermanagergles::s_Pool;
}

void BufferManagerGLES::Destroy()
{
    if (buffermanagergles::s_Pool == nullptr)
        return;
    buffermanagergles::s_Pool->DestroyBuffers(true);
    VORNA_DELETE(buffermanagergles::s_Pool, kMemGfxDevice);
    buffermanagergles::s_Pool = nullptr;
}

// The counterpart of Destroy that issues no fence deletions and has each buffer drop its GL name
// before it is deleted.
void BufferManagerGLES::ForgetAll()
{
    if (buffermanagergles::s_Pool == nullptr)
        return;
    buffermanagergles::s_Pool->DestroyBuffers(false);
    VORNA_DELETE(buffermanagergles::s_Pool, kMemGfxDevice);
    buffermanagergles::s_Pool = nullptr;
}

void BufferManagerGLES::DestroyBuffers(bool deleteNames)
{
    auto destroy = [deleteNames](DataBufferGLES* buffer) {
        if (!deleteNames)
            buffer->ForgetName();
        VORNA_DELETE(buffer, kMemGfxDevice);
    };
    for (DataBufferGLES* buffer : m_Pending)
        destroy(buffer);
    m_Pending.clear();
    for (auto& pool : m_Free)
    {
        for (auto& entry : pool)
            destroy(entry.second);
        pool.clear();
    }
    ApiGLES* api = GLES::GetCurrentApi();
    for (const Fence& fence : m_Fences)
        if (deleteNames && api != nullptr && api->glDeleteSync != nullptr)
            api->glDeleteSync(fence.sync);
    m_Fences.clear();
}

// Takes the smallest free buffer that is large enough, provided it is under one and a half times
// the request. For 1000 a free 1400 is reused, but 1500 is not. The result can therefore be larger
// than asked for, and clearing covers its full size.
DataBufferGLES* BufferManagerGLES::AcquireBuffer(int32_t size, int32_t usage, bool clear)
{
    if (usage >= 0 && usage < kDataBufferUsageCount)
    {
        auto& pool = m_Free[usage];
        auto found = pool.lower_bound(size);
        if (found != pool.end() && found->first < (size * 3) / 2)
        {
            DataBufferGLES* buffer = found->second;
            pool.erase(found);
            if (clear)
            {
                // A pooled buffer may never have been given storage.
                buffer->EnsureStorage(buffer->GetSize());
                GLES::GetCurrentApi()->ClearBufferRange(buffer->GetName(), kGLESBufferCopyWrite, 0, buffer->GetSize());
            }
            return buffer;
        }
    }
    return VORNA_NEW(DataBufferGLES, kMemGfxDevice)(*this, size, usage, clear);
}

// Hands the buffer back to the manager, so the caller must not use it afterwards. Null is ignored.
void BufferManagerGLES::ReleaseBuffer(DataBufferGLES* buffer)
{
    if (buffer == nullptr)
        return;
    const int32_t usage = buffer->GetUsage();
    if (buffer->IsInUse() || usage < 0 || usage >= kDataBufferUsageCount)
        m_Pending.push_back(buffer);
    else
        m_Free[usage].emplace(buffer->GetSize(), buffer);
}

void BufferManagerGLES::AdvanceFrame()
{
    ApiGLES* api = GLES::GetCurrentApi();
    if (GLES::GetCapsGLES().hasSyncObjects && api != nullptr)
    {
        size_t finished = 0;
        for (; finished < m_Fences.size(); ++finished)
        {
            const Fence& fence = m_Fences[finished];
            // A zero timeout only polls and never stalls. Fences are queued in frame order, so the
            // first unsignalled one ends the search: if frames 5 and 6 are done and 7 is not,
            // m_CompletedFrame becomes 6.
            if (api->glClientWaitSync(fence.sync, 0, 0) != GL_ALREADY_SIGNALED)
                break;
            m_CompletedFrame = fence.frame;
            api->glDeleteSync(fence.sync);
        }
        m_Fences.erase(m_Fences.begin(), m_Fences.begin() + (ptrdiff_t)finished);
        // Tagged with the current frame before the counter advances, so it marks the end of the
        // commands issued so far.
        m_Fences.push_back(Fence{api->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), m_CurrentFrame});
    }
    else
    {
        // Without fences, completion is assumed to move on by one frame per call, at a fixed
        // distance behind the current frame.
        ++m_CompletedFrame;
    }
    ++m_CurrentFrame;

    for (size_t i = 0; i < m_Pending.size();)
    {
        DataBufferGLES* buffer = m_Pending[i];
        const int32_t usage = buffer->GetUsage();
        if (buffer->IsInUse() || usage < 0 || usage >= kDataBufferUsageCount)
        {
            ++i;
            continue;
        }
        m_Free[usage].emplace(buffer->GetSize(), buffer);
        // The last entry fills the gap, and i stays put so that the moved entry is examined next.
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
    }

    // Trimming runs only on every tenth frame.
    if (m_CurrentFrame % 10 != 0)
        return;
    for (auto& pool : m_Free)
        for (auto it = pool.begin(); it != pool.end();)
        {
            DataBufferGLES* buffer = it->second;
            const float idle = (float)(uint32_t)(m_CurrentFrame - buffer->GetUseFrame());
            const float sizeWeight = (float)buffer->GetSize() * 0.00016666666f;
            // Larger buffers expire sooner. Size adds up to 50 to the idle frames, and the limit
            // is 59: a size of 600000 goes after 9 idle frames, a tiny one after about 59.
            if (!buffer->IsInUse() && idle + (sizeWeight < 50.0f ? sizeWeight : 50.0f) >= 59.0f)
            {
                VORNA_DELETE(buffer, kMemGfxDevice);
                it = pool.erase(it);
            }
            else
            {
                ++it;
            }
        }
}

// Does not count buffers still pending; an unknown usage gives 0.
size_t BufferManagerGLES::GetFreeCount(int32_t usage) const
{
    return usage >= 0 && usage < kDataBufferUsageCount ? m_Free[usage].size() : 0;
}
