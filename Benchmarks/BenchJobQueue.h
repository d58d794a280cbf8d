// Replaces the main job queue with one of the given worker count for a benchmark's scope, and
// puts the main job system back afterwards if there was one.
#pragma once

#include <cstdint>

#include "Runtime/Jobs/JobSystem.h"

struct BenchJobQueue
{
    explicit BenchJobQueue(int32_t workers) : m_Restore(IsMainJobSystemCreated())
    {
        if (m_Restore)
            DestroyMainJobSystem();
        CreateJobQueue("Vorna Job System", "Worker Thread", workers);
    }
    ~BenchJobQueue()
    {
        DestroyMainJobSystem();
        if (m_Restore)
            CreateMainJobSystem();
    }
    BenchJobQueue(const BenchJobQueue&) = delete;
    BenchJobQueue& operator=(const BenchJobQueue&) = delete;

    bool m_Restore;
};
