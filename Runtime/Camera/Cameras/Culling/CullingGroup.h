// Culling groups: native records a managed VornaEngine.CullingGroup owns, registered in the one
// culling-group manager that every camera culling walks. A group holds bounding spheres, the
// camera that decides their visibility and distance bands around a reference point; each culling
// recomputes one state byte per sphere on jobs, and a culling by the group's own camera reports
// the changed states to the managed object, visible spheres first.
#pragma once

#include <cstdint>

#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Sphere.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

struct SceneCullingParameters;

enum CullingGroupStateBits : uint8_t
{
    kCullingGroupVisible = 0x80,
    kCullingGroupBandMask = 0x7F,
};

// The record handed to script code for one change.
struct CullingGroupEvent
{
    int32_t index;
    uint8_t previousState;
    uint8_t currentState;
    uint8_t padding[2];
};
static_assert(sizeof(CullingGroupEvent) == 8, "the managed record's size");

class CullingGroup
{
public:
    // The band index shares the state byte with the visible bit.
    static constexpr int32_t kMaxBands = 127;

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

    // The spheres stay the caller's (x, y, z, radius each); `keepAlive`, a handle on whatever holds
    // them, is freed with the group or the next call. The first `count` are used; both state
    // arrays take that size, new states 0. False (logged) for a negative count.
    bool SetBoundingSpheres(const Sphere* spheres, int32_t count, ScriptingGCHandle keepAlive = 0);
    // False (logged) for a negative count or more spheres than were given.
    bool SetBoundingSphereCount(int32_t count);
    // Stored squared, each repeated in four components; false (logged) for a negative count or
    // more than kMaxBands.
    bool SetBoundingDistances(const float* distances, int32_t count);
    void SetTargetCamera(int32_t cameraInstanceID) { m_TargetCamera = cameraInstanceID; }
    void SetDistanceReferencePoint(const Vector3f& point);
    // A transform's world position replaces the point while the transform lives (0: none).
    void SetDistanceReferenceTransform(int32_t transformInstanceID) { m_ReferenceTransform = transformInstanceID; }
    // Off: a sphere beyond the last band never reports visible.
    void SetKeepVisibleBeyondLastBand(bool keep) { m_KeepVisibleBeyondLastBand = keep; }

    Vector3f GetDistanceReferencePoint() const;
    int32_t GetTargetCamera() const { return m_TargetCamera; }
    int32_t GetSphereCount() const { return m_SphereCount; }
    const Sphere* GetSpheres() const { return m_Spheres; }
    int32_t GetBandCount() const { return int32_t(m_Bands.size()); }
    const Vector4f* GetBands() const { return m_Bands.data(); }
    bool GetKeepVisibleBeyondLastBand() const { return m_KeepVisibleBeyondLastBand; }
    uint8_t* GetStates() { return m_States.data(); }
    uint8_t GetState(int32_t index) const { return m_States[size_t(index)]; }

    // The changes since the last report to the managed object: visible spheres in one call, then
    // the others in a second; each call is made even without changes.
    void SendEvents();

private:
    void AppendChanges(dynamic_array<CullingGroupEvent>& events, bool visibleOnly);
    void ReleaseSpheresHandle();

    ScriptingGCHandle m_ManagedObject;
    int32_t m_ManagerIndex = -1;
    int32_t m_TargetCamera = 0;
    const Sphere* m_Spheres = nullptr;
    int32_t m_SpheresGiven = 0;
    int32_t m_SphereCount = 0;
    dynamic_array<uint8_t> m_States{kMemCulling};
    dynamic_array<uint8_t> m_PreviousStates{kMemCulling};
    Vector4f m_ReferencePoint{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_ReferenceTransform = 0;
    dynamic_array<Vector4f> m_Bands{kMemCulling};
    bool m_KeepVisibleBeyondLastBand = true;
    ScriptingGCHandle m_SpheresHandle = 0;
};

// Every registered group in one list. Removal moves the last group into the removed one's
// place. A group released while the list is walked is released after the walk.
class CullingGroupManager
{
public:
    enum : uint32_t
    {
        kMinSpheresPerJob = 256,
    };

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

    // Recomputes every group's states on jobs after `dependsOn` (visibility only for the groups
    // aimed at this camera); the fence guards them. Nothing is scheduled without spheres.
    void ScheduleCullingJobs(const SceneCullingParameters& parameters, int32_t cameraInstanceID, const JobFence& dependsOn,
                             JobFence& fence);
    // The camera culling's step: schedules, waits, then reports for each group aimed at the
    // camera in list order.
    void CullAndSendEvents(const SceneCullingParameters& parameters, int32_t cameraInstanceID, const JobFence& dependsOn);

private:
    dynamic_array<CullingGroup*> m_Groups{kMemCulling};
    dynamic_array<CullingGroup*> m_PendingRelease{kMemCulling};
    int32_t m_WalkDepth = 0;
};

CullingGroupManager& GetCullingGroupManager();
// Disposes the group and frees its memory (label culling).
void DestroyCullingGroup(CullingGroup* group);
// A group for the managed object, registered, its address in the object's first field.
CullingGroup* CreateCullingGroup(ScriptingObjectPtr managed);
