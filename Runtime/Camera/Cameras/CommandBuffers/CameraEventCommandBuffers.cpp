/*
 * Keeps one ordered list of command buffers per rendering event and runs a list when its event
 * comes. Add takes a reference for each entry, and the removing methods and the destructor give it
 * back, so a buffer stays alive while it is listed. The running methods get their list from
 * GetBuffers, so an unknown event simply runs nothing.
 */
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"

#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Utilities/Logging.h"

namespace cameraeventcommandbuffers
{
// Gives GetBuffers something to return a reference to when the event is unknown.
const dynamic_array<RenderingCommandBuffer*> kNoBuffers;
}

// A negative count gives no lists, and IsEvent is then false for every event.
CameraEventCommandBuffers::CameraEventCommandBuffers(int32_t eventCount)
    : m_Lists(size_t(eventCount > 0 ? eventCount : 0), kMemDynamicArray)
{
    for (dynamic_array<RenderingCommandBuffer*>& list : m_Lists)
        list.set_memory_label(kMemDynamicArray);
}

CameraEventCommandBuffers::CameraEventCommandBuffers(CameraEventCommandBuffers& source)
    : CameraEventCommandBuffers(source.GetEventCount())
{
    for (int32_t event = 0; event < GetEventCount(); ++event)
    {
        // The pointers are taken without AddRef because the source's references go with them. This
        // has to precede the loop, which overwrites the source's entries with the copies.
        m_Lists[event] = source.m_Lists[event];
        for (RenderingCommandBuffer*& entry : source.m_Lists[event])
            entry = new RenderingCommandBuffer(*entry);
    }
}

CameraEventCommandBuffers::~CameraEventCommandBuffers()
{
    RemoveAll();
}

const dynamic_array<RenderingCommandBuffer*>& CameraEventCommandBuffers::GetBuffers(int32_t event) const
{
    return IsEvent(event) ? m_Lists[event] : cameraeventcommandbuffers::kNoBuffers;
}

bool CameraEventCommandBuffers::Add(int32_t event, RenderingCommandBuffer* buffer)
{
    if (buffer == nullptr)
    {
        ErrorString("Cannot add a null command buffer");
        return false;
    }
    if (!IsEvent(event))
    {
        ErrorString(FormatString("Cannot add a command buffer to event %d of %d", event, GetEventCount()).c_str());
        return false;
    }
    // A buffer may be added twice; it then runs twice and holds two references.
    buffer->AddRef();
    m_Lists[event].push_back(buffer);
    return true;
}

bool CameraEventCommandBuffers::Remove(int32_t event, const RenderingCommandBuffer* buffer)
{
    if (!IsEvent(event))
        return false;
    dynamic_array<RenderingCommandBuffer*>& list = m_Lists[event];
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if (*it != buffer)
            continue;
        // The pointer is taken out before erase invalidates the iterator, and the list no longer
        // contains the buffer when Release may destroy it. With A, B, A listed, removing A leaves
        // B, A.
        RenderingCommandBuffer* found = *it;
        list.erase(it);
        found->Release();
        return true;
    }
    return false;
}

void CameraEventCommandBuffers::RemoveAllForEvent(int32_t event)
{
    if (!IsEvent(event))
        return;
    // Clearing the list drops only the pointers, so the references have to be released first.
    for (RenderingCommandBuffer* buffer : m_Lists[event])
        buffer->Release();
    m_Lists[event].clear();
    m_Lists[event].shrink_to_fit();
}

void CameraEventCommandBuffers::RemoveAll()
{
    for (int32_t event = 0; event < GetEventCount(); ++event)
        RemoveAllForEvent(event);
}

void CameraEventCommandBuffers::PrepareAll(int32_t event, ShaderPassContext& context, RenderNodeQueue& queue)
{
    for (RenderingCommandBuffer* buffer : GetBuffers(event))
        buffer->PrepareExecution(context, queue);
}

void CameraEventCommandBuffers::ExecuteAll(int32_t event, ShaderPassContext& context, RenderNodeQueue& queue)
{
    for (RenderingCommandBuffer* buffer : GetBuffers(event))
        buffer->Execute(context, queue);
}

void CameraEventCommandBuffers::RunAll(int32_t event, ShaderPassContext& context, RenderNodeQueue& queue)
{
    // Every buffer of the event is prepared before the first one executes, and both passes share
    // the queue.
    PrepareAll(event, context, queue);
    ExecuteAll(event, context, queue);
}

void CameraEventCommandBuffers::ExecuteForShadows(int32_t event, ShaderPassContext& context, RenderTexture* defaultTarget)
{
    for (RenderingCommandBuffer* buffer : GetBuffers(event))
        buffer->ExecuteForShadows(context, defaultTarget);
}

void CameraEventCommandBuffers::ReleaseAllTemporaries()
{
    // A buffer listed under several events gets the call once per entry.
    for (const dynamic_array<RenderingCommandBuffer*>& list : m_Lists)
        for (RenderingCommandBuffer* buffer : list)
            buffer->ReleaseTemporaries();
}
