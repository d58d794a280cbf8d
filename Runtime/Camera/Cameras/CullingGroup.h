// Culling groups: native records a managed VornaEngine.CullingGroup owns, registered in the one
// culling-group manager that camera culling walks. Only registration and release exist so far:
// no script can make a group, and no culling sends events yet.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class CullingGroup
{
public:
    // Bound to its managed object (held weakly) and registered with the manager.
    explicit CullingGroup(ScriptingObjectPtr managed);
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // Unregisters the group (when registered) and frees its managed handles; the record stays
    // for its owner to free.
    void Dispose();

    ScriptingObjectPtr GetManagedObject() const;
    int32_t GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int32_t index) { m_ManagerIndex = index; }

private:
    ScriptingGCHandle m_ManagedObject;
    int32_t m_ManagerIndex = -1;
};

// Every registered group in one list. Removal moves the last group into the removed one's
// place. A group released while the list is walked is released after the walk.
class CullingGroupManager
{
public:
    void Add(CullingGroup& group);
    // The group's index becomes -1; the last group takes its place.
    void Remove(CullingGroup& group);
    size_t GetCount() const { return m_Groups.size(); }
    CullingGroup* GetGroup(size_t index) const { return m_Groups[index]; }

    // Walks (camera culling) bracket their reading of the list; the last end releases the groups
    // that waited.
    void BeginWalk();
    void EndWalk();
    // Disposes and frees the group now, or at the end of the walk in progress.
    void ReleaseWhenSafe(CullingGroup* group);

private:
    dynamic_array<CullingGroup*> m_Groups{kMemCulling};
    dynamic_array<CullingGroup*> m_PendingRelease{kMemCulling};
    int32_t m_WalkDepth = 0;
};

CullingGroupManager& GetCullingGroupManager();
// Disposes the group and frees its memory (label culling).
void DestroyCullingGroup(CullingGroup* group);
