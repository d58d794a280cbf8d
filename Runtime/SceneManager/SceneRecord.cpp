/*
 * Sets up a scene record with an empty root list, looks up its level managers by slot and derives
 * scene names from paths.
 */
#include "Runtime/SceneManager/SceneRecord.h"

#include "Runtime/Core/Object.h"

SceneRecord::SceneRecord()
{
    // The head must point at itself, since HasRoots compares roots.next with the head's address.
    roots.next = &roots;
    roots.prev = &roots;
}

Object* SceneRecord::GetLevelManager(int32_t slot) const
{
    if (slot < kFirstLevelManagerSlot || slot >= kFirstLevelManagerSlot + kLevelManagerCount)
        return nullptr;
    // Slot 23 reads entry 0 and slot 26 entry 3; an entry of 0 means no manager.
    int32_t id = levelManagers[slot - kFirstLevelManagerSlot];
    return id != 0 ? Object::IDToPointer(id) : nullptr;
}

core::string SceneNameFromPath(const core::string& path)
{
    size_t slash = path.rfind('/');
    size_t start = slash == core::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory, so a.b/Park gives Park.
    size_t end = dot == core::string::npos || dot < start ? path.size() : dot;
    return path.substr(start, end - start);
}
