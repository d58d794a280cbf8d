// The main job queue ("Vorna Job System", workers "Worker Thread") and the schedule
// calls on it. Each schedule call first completes the fence variable passed in, if it is
// set, and stores the new group's fence there.
#pragma once

#include <cstdint>

#include "Runtime/Jobs/JobFence.h"

class JobQueue;
struct JobDescription;

// Engine initialisation creates the main queue, clean-up destroys it.
void CreateMainJobSystem();
void DestroyMainJobSystem();
bool IsMainJobSystemCreated();
JobQueue& GetMainJobQueue();
uint32_t GetJobWorkerCount();

// Creates the main queue with workerCount workers (-1: processors - 1), clamped to
// 0..128 and at least 1 worker.
JobQueue* CreateJobQueue(const char* queueName, const char* threadName, int32_t workerCount);
// The worker count CreateJobQueue uses for a request on a machine with processorCount CPUs.
uint32_t ClampJobWorkerCount(int32_t requested, int32_t processorCount);

enum : uint32_t
{
    kMaxJobWorkerCount = 128,
    kJobWorkerTempAllocatorSize = 0x40000,
};

void ScheduleJob(JobFence& fence, JobFunc function, void* userData, uint32_t flags = 0);
void ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData, const JobFence& dependsOn, uint32_t flags = 0);
// `iterations` jobs called with (userData, index), then combine (if any) with (userData).
void ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, uint32_t iterations, JobFunc combine,
                        uint32_t flags = 0);
void ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc function, void* userData, uint32_t iterations, JobFunc combine,
                               const JobFence& dependsOn, uint32_t flags = 0);
// One group of `count` plain jobs; nothing happens for count 0.
void ScheduleMultipleJobs(JobFence& fence, const JobDescription* jobs, uint32_t count, uint32_t flags = 0);
void ScheduleMultipleJobsDepends(JobFence& fence, const JobDescription* jobs, uint32_t count, const JobFence& dependsOn,
                                 uint32_t flags = 0);
// A job only the main thread runs: at its next RunMainThreadJob, or when it waits on the fence.
JobFence ScheduleJobOnMainQueue(JobFunc function, void* userData, const JobFence& dependsOn = JobFence());

// Runs at most one main-thread job; the player loop calls it once per frame.
void RunMainThreadJob();
// Runs one ready job or processes one pending group of the main queue; true if it did.
bool ExecuteOneJobOnMainQueue();

struct JobRange
{
    uint64_t start;
    uint64_t count;
    uint64_t jobCount;
};

// How many jobs to split `iterations` into on the main queue (at most 16).
uint32_t CalculateJobCount(uint32_t iterations, uint32_t minIterationsPerJob);
uint32_t CalculateJobCountForWorkers(uint32_t workerCount, uint32_t iterations, uint32_t minIterationsPerJob);
// Fills up to jobCount ranges of equal size (the last takes the rest); returns how many.
uint32_t FillJobRanges(JobRange* ranges, uint32_t iterations, uint32_t jobCount);
uint32_t ConfigureJobRanges(JobRange* ranges, uint32_t iterations, uint32_t minIterationsPerJob);
