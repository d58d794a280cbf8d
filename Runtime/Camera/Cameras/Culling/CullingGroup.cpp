/*
 * Ties each native culling group to its script object and to the manager's list.
 * CreateCullingGroup builds the record, whose constructor registers it, and then stores its
 * address in the managed object. The setters copy distances but only borrow the sphere array,
 * which a handle freed by the group keeps alive. Release goes through ReleaseWhenSafe, which
 * queues the group while a walk is open; DestroyCullingGroup then runs the destructor, and with it
 * Dispose and Remove.
 */
#include "Runtime/Camera/Cameras/Culling/CullingGroup.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace cullinggroups
{
RuntimeStatic<CullingGroupManager> s_Manager(kMemCulling, "Culling", "CullingGroupManager", kRuntimeStaticCreateOnAccess);

void LogRefusal(const char* message)
{
    LogMessage(message, 0, __FILE__, __LINE__, kLogModeError);
}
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

// Can run twice, as when the destructor follows an explicit call: Remove leaves the index at -1
// and both handles are zeroed once freed, so a repeat finds nothing to release.
void CullingGroup::Dispose()
{
    if (m_ManagerIndex != -1)
        GetCullingGroupManager().Remove(*this);
    if (m_ManagedObject != 0)
    {
        ScriptingGCHandleFree(m_ManagedObject);
        m_ManagedObject = 0;
    }
    ReleaseSpheresHandle();
    m_Spheres = nullptr;
    m_SpheresGiven = m_SphereCount = 0;
    m_States.clear();
    m_PreviousStates.clear();
    m_Bands.clear();
}

ScriptingObjectPtr CullingGroup::GetManagedObject() const
{
    return m_ManagedObject != 0 ? ScriptingGCHandleGetTarget(m_ManagedObject) : nullptr;
}

void CullingGroup::ReleaseSpheresHandle()
{
    if (m_SpheresHandle != 0)
        ScriptingGCHandleFree(m_SpheresHandle);
    m_SpheresHandle = 0;
}

bool CullingGroup::SetBoundingSpheres(const Sphere* spheres, int32_t count, ScriptingGCHandle keepAlive)
{
    // Refused before anything changes: the earlier array and its handle stay in force, and
    // keepAlive is not taken over.
    if (count < 0 || (spheres == nullptr && count > 0))
    {
        cullinggroups::LogRefusal("Culling group spheres need an array of at least the given count.");
        return false;
    }
    ReleaseSpheresHandle();
    m_SpheresHandle = keepAlive;
    m_Spheres = spheres;
    // Must be set before the call below, which checks the count against it.
    m_SpheresGiven = count;
    return SetBoundingSphereCount(count);
}

bool CullingGroup::SetBoundingSphereCount(int32_t count)
{
    if (count < 0 || count > m_SpheresGiven)
    {
        cullinggroups::LogRefusal("Culling group sphere count must lie between 0 and the number of spheres given.");
        return false;
    }
    m_SphereCount = count;
    // Entries below both the old and new counts keep their values, so a sphere whose state stays
    // the same is not reported again.
    m_States.resize(size_t(count), uint8_t(0));
    m_PreviousStates.resize(size_t(count), uint8_t(0));
    return true;
}

bool CullingGroup::SetBoundingDistances(const float* distances, int32_t count)
{
    // A sphere past all 127 bands gets index 127, which exactly fills the low seven bits; one more
    // band would spill into the visible bit.
    if (count < 0 || count > kMaxBands || (distances == nullptr && count > 0))
    {
        cullinggroups::LogRefusal("Culling groups take at most 127 bounding distances.");
        return false;
    }
    m_Bands.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        // Squares spare the jobs a square root. Distances 10 and 20 become 100 and 400; a
        // zero-radius sphere 15 away gives 225, exceeds one threshold and lands in band 1.
        const float squared = distances[i] * distances[i];
        m_Bands[size_t(i)] = Vector4f(squared, squared, squared, squared);
    }
    return true;
}

void CullingGroup::SetDistanceReferencePoint(const Vector3f& point)
{
    m_ReferencePoint = Vector4f(point.x, point.y, point.z, 0.0f);
    m_ReferenceTransform = 0;
}

Vector3f CullingGroup::GetDistanceReferencePoint() const
{
    if (m_ReferenceTransform != 0)
    {
        // Looked up by ID on each call, so a destroyed transform falls back to the stored point.
        const Object* object = Object::IDToPointer(m_ReferenceTransform);
        if (object != nullptr && object->IsDerivedFromClassID(Transform::kClassID))
            return static_cast<const Transform*>(object)->GetPosition();
    }
    return Vector3f(m_ReferencePoint.x, m_ReferencePoint.y, m_ReferencePoint.z);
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
    CullingGroup* last = m_Groups.back();
    m_Groups[size_t(index)] = last;
    // Runs before the -1 below because the removed group may itself be the last; in the other
    // order it would keep a stale index.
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
    // Empties the member list before the first destructor runs, so the loop iterates over a list
    // that nothing else can append to.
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

CullingGroup* CreateCullingGroup(ScriptingObjectPtr managed)
{
    if (managed == nullptr)
        return nullptr;
    CullingGroup* group = VORNA_NEW(CullingGroup, kMemCulling)(managed);
    SetCachedPtrInScriptingObject(managed, group);
    return group;
}
