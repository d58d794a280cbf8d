// Per-object event listeners (became visible/invisible, will destroy, animator bindings
// cleared). Entries come from a fixed-size pool; their reference counts are atomic so that a
// listener can remove itself or others while an invocation walks the list.
#pragma once

#include <atomic>
#include <cstdint>

class Object;
class PoolAllocator;

enum ObjectEventKind : int32_t
{
    kObjectEventBecameVisible = 0,
    kObjectEventBecameInvisible = 1,
    kObjectEventWillDestroy = 2,
    kObjectEventAnimatorBindingsCleared = 3,
};

using ObjectEventCallback = void (*)(void* userData, Object* sender, ObjectEventKind kind);

struct EventEntry
{
    void* userData;
    EventEntry* next;
    ObjectEventCallback callback;
    // 1 while listed; raised while an invocation holds the entry.
    std::atomic<int32_t> refCount;
};

class EventManager
{
public:
    EventManager();
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // The newest listener becomes the head, so it is called first.
    void AddEvent(Object& object, ObjectEventCallback callback, void* userData);
    // Unlinks the first entry with this callback and user data; nothing when there is none.
    void RemoveEvent(Object& object, ObjectEventCallback callback, void* userData);
    bool HasEvent(Object& object, ObjectEventCallback callback, void* userData);
    // Calls the listeners listed at the start that are still listed when their turn comes.
    void InvokeEvent(Object& object, ObjectEventKind kind);
    // Releases every entry of the object's list once and empties it.
    void RemoveAllEvents(Object& object);

private:
    void Release(EventEntry* entry);

    PoolAllocator* m_Pool;
};

EventManager& GetEventManager();
