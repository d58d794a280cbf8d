// A cloud worker whose jobs run when the caller says (the analytics tests and benchmarks).
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

#include "Runtime/CloudServices/CloudJobScheduler.h"

class ManualCloudScheduler : public VornaEngine::CloudWebService::ICloudJobScheduler
{
public:
    bool Start() override { return true; }
    bool Stop() override { return true; }
    bool Schedule(JobFunc function, void* data) override
    {
        m_Jobs.emplace_back(function, data);
        return true;
    }
    // Runs every job, those the jobs schedule included; answers how many ran.
    size_t RunAll()
    {
        size_t ran = 0;
        while (!m_Jobs.empty())
        {
            auto job = m_Jobs.front();
            m_Jobs.pop_front();
            job.first(job.second);
            ++ran;
        }
        return ran;
    }
    size_t GetQueuedCount() const { return m_Jobs.size(); }

private:
    std::deque<std::pair<JobFunc, void*>> m_Jobs;
};
