// Global managers a test program makes by hand: produced into their slot of the manager context
// (the caller resets and wakes them), and cleaned up and deleted from it again.
#pragma once

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"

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
}
