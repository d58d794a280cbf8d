// Global managers a test program makes by hand: produced into their slot of the manager context
// (the caller resets and wakes them), and cleaned up and deleted from it again.
#pragma once

#include <set>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/ObjectIDMap.h"

namespace testmanagers
{
template<class Manager>
Manager* ProduceManager(int slot, MemoryLabel label)
{
    auto* manager = static_cast<Manager*>(Object::Produce(Manager::kClassID, 0, label, kCreateObjectDefault));
    GetManagerContext().managers[slot] = manager;
    return manager;
}

inline void ReleaseManager(int slot)
{
    Object* manager = GetManagerContext().managers[slot];
    static_cast<GameManager*>(manager)->CleanupBeforeDestroy();
    Object::DeleteLocked(manager);
    GetManagerContext().managers[slot] = nullptr;
}

// Deletes every loaded object (those with persistent, positive instance IDs).
inline void DeleteLoadedObjects()
{
    std::vector<Object*> loaded;
    Object::GetIDMap().ForEach([&](int32_t id, Object* object) {
        if (id > 0)
            loaded.push_back(object);
    });
    for (Object* object : loaded)
        Object::DeleteLocked(object);
}

// Deletes every loaded object and empties every manager slot: objects with persistent IDs would
// collide with the next persistent manager's IDs.
inline void DeleteLoadedObjectsAndEmptySlots()
{
    DeleteLoadedObjects();
    for (int32_t slot = 0; slot < kManagerCount; ++slot)
        SetManagerInContext(slot, nullptr);
}

// The instance IDs of every object now; DeleteObjectsMadeSince deletes, in the ID map's order,
// every object whose ID is not among them (what a load made, repairs included).
inline std::set<int32_t> LiveInstanceIDs()
{
    std::set<int32_t> ids;
    Object::GetIDMap().ForEach([&](int32_t id, Object*) { ids.insert(id); });
    return ids;
}

inline void DeleteObjectsMadeSince(const std::set<int32_t>& existing)
{
    std::vector<Object*> made;
    Object::GetIDMap().ForEach([&](int32_t id, Object* object) {
        if (existing.count(id) == 0)
            made.push_back(object);
    });
    for (Object* object : made)
        Object::DeleteLocked(object);
}
}
