/*
 * Holds input events in arrival order, taken from the front or removed by index. Two event types
 * are turned away on entry, and the cleared flag lets repeated clears return at once.
 */
#include "Runtime/Misc/InputEventQueue.h"

#include "Runtime/Utilities/RuntimeStatic.h"

namespace InputEventQueueStatic
{
RuntimeStatic<InputEventQueue> s_Queue(kMemInput, "", "GUIEventManager", kRuntimeStaticCreateAtInit);

const int32_t kDroppedEventType = 16;
}

void InputEventQueue::PushEvent(const InputEvent& event)
{
    if (event.type == kInputEventIgnore || event.type == InputEventQueueStatic::kDroppedEventType)
        return;
    m_Events.push_back(event);
    m_Cleared = false;
}

bool InputEventQueue::PopEvent(InputEvent& out)
{
    if (m_Events.empty())
        return false;
    out = m_Events.front();
    m_Events.pop_front();
    return true;
}

void InputEventQueue::EraseAt(size_t index)
{
    if (index < m_Events.size())
        m_Events.erase(m_Events.begin() + static_cast<std::ptrdiff_t>(index));
}

// Compacts in one pass: removing indices 1 and 3 from A B C D E leaves A C E. Indices must ascend
// without duplicates, since a repeated one would never match and would block those after it.
void InputEventQueue::EraseAscending(const size_t* indices, size_t count)
{
    if (count == 0 || indices[0] >= m_Events.size())
        return;
    size_t write = indices[0];
    size_t next = 0;
    for (size_t read = indices[0]; read < m_Events.size(); ++read)
    {
        if (next < count && indices[next] == read)
        {
            ++next;
            continue;
        }
        m_Events[write++] = m_Events[read];
    }
    m_Events.erase(m_Events.begin() + static_cast<std::ptrdiff_t>(write), m_Events.end());
}

// The pointer refers into the queue, so use it before events are added or removed.
InputEvent* InputEventQueue::FindLastForDisplay(int32_t displayIndex)
{
    for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
        if (it->displayIndex == displayIndex)
            return &*it;
    return nullptr;
}

void InputEventQueue::Clear()
{
    if (m_Cleared)
        return;
    m_Events.clear();
    // Gives memory back too, which popping does not ask for.
    m_Events.shrink_to_fit();
    m_Cleared = true;
}

InputEventQueue& GetInputEventQueue()
{
    return InputEventQueueStatic::s_Queue.Get();
}
