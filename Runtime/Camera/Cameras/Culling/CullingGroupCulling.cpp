// The culling groups' part of a camera culling: one job item per group, the groups' spheres cut
// into ranges that fill equal jobs (a job may end one group and start the next), the state bytes
// recomputed by each group's query mode, then the changes reported for the groups aimed at the
// camera.
#include "Runtime/Camera/Cameras/Culling/CullingGroup.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace cullinggroupjobs
{
enum QueryMode : uint8_t
{
    kQueryVisibility = 1,
    kQueryDistance = 2,
};

struct Item
{
    const Sphere* spheres;
    uint8_t* states;
    Vector3f reference;
    const Vector4f* bands;
    int32_t bandCount;
    bool clearBeyondLastBand;
    uint8_t mode;
};

struct Range
{
    uint32_t firstSphere;
    uint32_t count;
    uint32_t item;
};

struct JobData
{
    dynamic_array<Item> items{kMemTempJobAlloc};
    dynamic_array<Range> ranges{kMemTempJobAlloc};
    // The ranges of job j are [jobRanges[j], jobRanges[j + 1]).
    dynamic_array<uint32_t> jobRanges{kMemTempJobAlloc};
    Plane planes[kSceneCullingMaxPlanes];
    int32_t planeCount = 0;
};

// Four spheres' t = |centre - reference|^2 - radius^2 against every band: the count of
// thresholds t exceeds is the band.
void ComputeBands4(const Sphere* spheres, const Item& item, uint8_t bands[4])
{
    float t[4];
    for (int32_t k = 0; k < 4; ++k)
    {
        const Vector3f d = spheres[k].center - item.reference;
        t[k] = d.x * d.x + d.y * d.y + d.z * d.z - spheres[k].radius * spheres[k].radius;
    }
    uint8_t counts[4] = {0, 0, 0, 0};
    for (int32_t b = 0; b < item.bandCount; ++b)
    {
        const Vector4f& threshold = item.bands[b];
        counts[0] = uint8_t(counts[0] + (t[0] > threshold.x));
        counts[1] = uint8_t(counts[1] + (t[1] > threshold.y));
        counts[2] = uint8_t(counts[2] + (t[2] > threshold.z));
        counts[3] = uint8_t(counts[3] + (t[3] > threshold.w));
    }
    std::copy(counts, counts + 4, bands);
}

// Overwrites each state with its band (the visible bit cleared); the last one to three spheres
// go through a padded copy.
void ComputeBands(const Item& item, uint32_t first, uint32_t count)
{
    const Sphere* spheres = item.spheres + first;
    uint8_t* states = item.states + first;
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
        ComputeBands4(spheres + i, item, states + i);
    if (i == count)
        return;
    Sphere padded[4];
    uint8_t bands[4];
    std::copy(spheres + i, spheres + count, padded);
    ComputeBands4(padded, item, bands);
    std::copy(bands, bands + (count - i), states + i);
}

void CullRange(const JobData& data, const Range& range)
{
    const Item& item = data.items[range.item];
    uint8_t* states = item.states + range.firstSphere;
    if ((item.mode & kQueryDistance) != 0)
        ComputeBands(item, range.firstSphere, range.count);
    if ((item.mode & kQueryVisibility) != 0)
        CullSpheresByPlanes(item.spheres + range.firstSphere, range.count, data.planes, data.planeCount, states, kCullingGroupVisible, true);
    else if (item.mode == 0)
        for (uint32_t i = 0; i < range.count; ++i)
            states[i] = uint8_t(states[i] & ~kCullingGroupVisible);
    if (item.clearBeyondLastBand)
        for (uint32_t i = 0; i < range.count; ++i)
            if ((states[i] & kCullingGroupBandMask) >= item.bandCount)
                states[i] = uint8_t(states[i] & ~kCullingGroupVisible);
}

void CullJob(void* userData, uint32_t job)
{
    const JobData& data = *static_cast<const JobData*>(userData);
    for (uint32_t r = data.jobRanges[job]; r < data.jobRanges[job + 1]; ++r)
        CullRange(data, data.ranges[r]);
}

void CleanupJob(void* userData)
{
    VORNA_DELETE(static_cast<JobData*>(userData), kMemTempJobAlloc);
}

// Cuts the groups' spheres, in group order, into jobs of perJob spheres.
void CutRanges(JobData& data, const dynamic_array<uint32_t>& counts, uint32_t perJob)
{
    uint32_t room = perJob;
    data.jobRanges.push_back(0);
    for (uint32_t item = 0; item < counts.size(); ++item)
    {
        uint32_t first = 0;
        while (first < counts[item])
        {
            const uint32_t taken = std::min(room, counts[item] - first);
            data.ranges.push_back(Range{first, taken, item});
            first += taken;
            room -= taken;
            if (room == 0)
            {
                data.jobRanges.push_back(uint32_t(data.ranges.size()));
                room = perJob;
            }
        }
    }
    if (data.jobRanges.back() != data.ranges.size())
        data.jobRanges.push_back(uint32_t(data.ranges.size()));
}
} // namespace cullinggroupjobs

void CullingGroupManager::ScheduleCullingJobs(const SceneCullingParameters& parameters, int32_t cameraInstanceID,
                                              const JobFence& dependsOn, JobFence& fence)
{
    using namespace cullinggroupjobs;
    if (m_Groups.empty())
        return;
    JobData* data = VORNA_NEW(JobData, kMemTempJobAlloc)();
    dynamic_array<uint32_t> counts(kMemTempAlloc);
    uint32_t total = 0;
    for (CullingGroup* group : m_Groups)
    {
        Item item{group->GetSpheres(), group->GetStates(), Vector3f::zero, nullptr, 0, false, kQueryVisibility};
        if (group->GetBandCount() > 0)
            item.mode |= kQueryDistance;
        // Another camera's culling says nothing about this group's visibility.
        if (group->GetTargetCamera() != cameraInstanceID)
            item.mode &= uint8_t(~kQueryVisibility);
        if ((item.mode & kQueryDistance) != 0)
        {
            item.reference = group->GetDistanceReferencePoint();
            item.bands = group->GetBands();
            item.bandCount = group->GetBandCount();
            item.clearBeyondLastBand = !group->GetKeepVisibleBeyondLastBand();
        }
        data->items.push_back(item);
        counts.push_back(uint32_t(group->GetSphereCount()));
        total += uint32_t(group->GetSphereCount());
    }
    if (total == 0)
    {
        CleanupJob(data);
        return;
    }
    const uint32_t jobCount = CalculateJobCount(total, kMinSpheresPerJob);
    CutRanges(*data, counts, (total + jobCount - 1) / jobCount);
    data->planeCount = std::min(parameters.cullingPlaneCount, int32_t(kSceneCullingMaxPlanes));
    std::copy(parameters.cullingPlanes, parameters.cullingPlanes + data->planeCount, data->planes);
    const uint32_t jobs = uint32_t(data->jobRanges.size() - 1);
    if (!IsMainJobSystemCreated())
    {
        for (uint32_t job = 0; job < jobs; ++job)
            CullJob(data, job);
        CleanupJob(data);
        return;
    }
    ScheduleJobForEachDepends(fence, &CullJob, data, jobs, &CleanupJob, dependsOn);
}

void CullingGroupManager::CullAndSendEvents(const SceneCullingParameters& parameters, int32_t cameraInstanceID,
                                            const JobFence& dependsOn)
{
    if (m_Groups.empty())
        return;
    BeginWalk();
    JobFence fence;
    ScheduleCullingJobs(parameters, cameraInstanceID, dependsOn, fence);
    JobFence::Sync(fence);
    // A handler may dispose groups: they leave after the walk, so the list holds still.
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i]->GetTargetCamera() == cameraInstanceID)
            m_Groups[i]->SendEvents();
    EndWalk();
}

void CullingGroup::AppendChanges(dynamic_array<CullingGroupEvent>& events, bool visibleOnly)
{
    for (int32_t i = 0; i < m_SphereCount; ++i)
    {
        const uint8_t state = m_States[size_t(i)];
        uint8_t& previous = m_PreviousStates[size_t(i)];
        if (state == previous || (visibleOnly && (state & kCullingGroupVisible) == 0))
            continue;
        events.push_back(CullingGroupEvent{i, previous, state, {0, 0}});
        previous = state;
    }
}

void CullingGroup::SendEvents()
{
    ScriptingMethodPtr method = GetCommonScriptingClasses().cullingGroupSendEvents;
    dynamic_array<CullingGroupEvent> events(kMemTempAlloc);
    for (const bool visibleOnly : {true, false})
    {
        events.clear();
        AppendChanges(events, visibleOnly);
        // A group its handler disposed is no longer its managed object's: it hears nothing more.
        ScriptingObjectPtr managed = GetManagedObject();
        if (method == nullptr || managed == nullptr || GetCachedPtrFromScriptingObject(managed) != this)
            continue;
        // An exception in the handler is logged by the invocation.
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddObject(managed);
        invocation.Arguments().AddIntPtr(reinterpret_cast<intptr_t>(events.data()));
        invocation.Arguments().AddInt(int32_t(events.size()));
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
    }
}
