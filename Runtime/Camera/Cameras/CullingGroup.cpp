/*
 * Ties a culling group to its managed object through a weak handle and to a slot in the manager's
 * list, undoing both in Dispose, which the destructor also runs. Releases requested through
 * ReleaseWhenSafe during a walk wait for the outermost EndWalk, so they do not reorder the list
 * under its reader.
 */
#include "Runtime/Camera/Cameras/CullingGroup.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace cullinggroups
{
RuntimeStatic<CullingGroupManager> s_Manager(kMemCulling, "Culling", "CullingGroupManager", kRuntimeStaticCreateOnAccess);
}

CullingGroupManager& GetCullingGroupManager()
{
    return cullinggroups::s_Manager.Get();
}

CullingGroup::CullingGroup(ScriptingObjectPtr managed)
    : m_ManagedObject(ScriptingGCHandleNewWithKind(managed, kScriptingGCHandleWeak))
{
    GetCullingGroupManager().Add(*this);
}

CullingGroup::~CullingGroup()
{
    Dispose();
}

void CullingGroup::Dispose()
{
    // Index -1 and handle 0 mark what is already undone, so a second Dispose, such as the
    // destructor's, does nothing.
    if (m_ManagerIndex != -1)
        GetCullingGroupManager().Remove(*this);
    if (m_ManagedObject != 0)
    {
        ScriptingGCHandleFree(m_ManagedObject);
        m_ManagedObject = 0;
    }
}

ScriptingObjectPtr CullingGroup::GetManagedObject() const
{
    return m_ManagedObject != 0 ? ScriptingGCHandleGetTarget(m_ManagedObject) : nullptr;
}

void CullingGroupManager::Add(CullingGroup& group)
{
    group.SetManagerIndex(int32_t(m_Groups.size()));
    m_Groups.push_back(&group);
}

void CullingGroupManager::Remove(CullingGroup& group)
{
    const int32_t index = group.GetManagerIndex();
    if (index < 0 || size_t(index) >= m_Groups.size() || m_Groups[size_t(index)] != &group)
        return;
    // Removing index 0 of A, B, C leaves C, B with C at index 0. The -1 is written last because
    // the removed group may itself be the last one.
    CullingGroup* last = m_Groups.back();
    m_Groups[size_t(index)] = last;
    last->SetManagerIndex(index);
    m_Groups.pop_back();
    group.SetManagerIndex(-1);
}

void CullingGroupManager::BeginWalk()
{
    ++m_WalkDepth;
}

void CullingGroupManager::EndWalk()
{
    if (--m_WalkDepth > 0)
        return;
    m_WalkDepth = 0;
    dynamic_array<CullingGroup*> pending(kMemTempAlloc);
    // The swap empties the member list before any destructor runs.
    pending.swap(m_PendingRelease);
    for (CullingGroup* group : pending)
        DestroyCullingGroup(group);
}

void CullingGroupManager::ReleaseWhenSafe(CullingGroup* group)
{
    if (group == nullptr)
        return;
    if (m_WalkDepth > 0)
        m_PendingRelease.push_back(group);
    else
        DestroyCullingGroup(group);
}

void DestroyCullingGroup(CullingGroup* group)
{
    if (group != nullptr)
        VORNA_DELETE(group, kMemCulling);
}
