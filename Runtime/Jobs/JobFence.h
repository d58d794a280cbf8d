// What a schedule call returns: the group that runs the jobs and the version that use of
// the group has. Whoever needs the results waits on the fence; a null group means there
// is nothing to wait for.
#pragma once

#include <cstdint>

struct JobGroup;

using JobFunc = void (*)(void* userData);
using JobForEachFunc = void (*)(void* userData, uint32_t index);

// Schedule flags: bit 0 is the schedule type (0 queue the group, 1 start it at once).
enum JobScheduleFlags : uint32_t
{
    kJobScheduleQueued = 0,
    kJobScheduleImmediate = 1,
    kJobNoDefaultDependency = 2,
};

struct JobFence
{
    JobGroup* group = nullptr;
    uint32_t version = 0;

    bool IsSet() const { return group != nullptr; }
    void Clear() { group = nullptr; }

    // Waits (running queued jobs meanwhile), then clears the fence.
    static void Sync(JobFence& fence);
    // Waits without clearing.
    static void Wait(const JobFence& fence);
    // True for a null group, else unless the group still runs this use.
    static bool IsDone(const JobFence& fence);
};
