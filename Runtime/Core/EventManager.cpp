#include "Runtime/Core/EventManager.h"

#include <new>

#include "Runtime/Core/Object.h"
#include "Runtime/Utilities/PoolAllocator.h"
#include "Runtime/Utilities/RuntimeStatic.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
enum : int32_t
{
    kEventEntryBlockSize = 32,
    kEventPoolChunkBytes = 4096,
};
static_assert(sizeof(EventEntry) == kEventEntryBlockSize, "event entries are pool blocks of 32 bytes");

RuntimeStatic<EventManager> s_EventManager(kMemManager, "Core", "EventManager", kRuntimeStaticCreateAtInit);
}

EventManager& GetEventManager()
{
    return s_EventManager.Get();
}

EventManager::EventManager()
    : m_Pool(VORNA_NEW(PoolAllocator, kMemPoolAlloc)("EventManager", kEventEntryBlockSize, kEventPoolChunkBytes, kMemPoolAlloc, 16))
{
}

EventManager::~EventManager()
{
    VORNA_DELETE(m_Pool, kMemPoolAlloc);
}

void EventManager::AddEvent(Object& object, ObjectEventCallback callback, void* userData)
{
    void* block = m_Pool->Allocate();
    if (block == nullptr)
        return;
    EventEntry*& head = object.GetEventListHead();
    EventEntry* entry = new (block) EventEntry;
    entry->userData = userData;
    entry->next = head;
    entry->callback = callback;
    entry->refCount.store(1);
    head = entry;
}

void EventManager::RemoveEvent(Object& object, ObjectEventCallback callback, void* userData)
{
    for (EventEntry** link = &object.GetEventListHead(); *link != nullptr; link = &(*link)->next)
    {
        EventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            Release(entry);
            return;
        }
    }
}

bool EventManager::HasEvent(Object& object, ObjectEventCallback callback, void* userData)
{
    for (EventEntry* entry = object.GetEventListHead(); entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void EventManager::InvokeEvent(Object& object, ObjectEventKind kind)
{
    dynamic_array<EventEntry*> entries(kMemTempAlloc);
    for (EventEntry* entry = object.GetEventListHead(); entry != nullptr; entry = entry->next)
    {
        entry->refCount.fetch_add(1, std::memory_order_seq_cst);
        entries.push_back(entry);
    }
    for (EventEntry* entry : entries)
    {
        if (entry->refCount.load(std::memory_order_seq_cst) > 1)
            entry->callback(entry->userData, &object, kind);
        Release(entry);
    }
}

void EventManager::RemoveAllEvents(Object& object)
{
    EventEntry*& head = object.GetEventListHead();
    EventEntry* entry = head;
    head = nullptr;
    while (entry != nullptr)
    {
        EventEntry* next = entry->next;
        Release(entry);
        entry = next;
    }
}

void EventManager::Release(EventEntry* entry)
{
    if (entry->refCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
    {
        entry->~EventEntry();
        m_Pool->Deallocate(entry);
    }
}
