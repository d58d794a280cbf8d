// The threads the host lends the kit: one task record per thread per update, each run by calling
// its worker's step until no work is left or the stop query asks to stop.
#pragma once

#include <cstdint>

namespace Enlighten
{
class IWorker
{
public:
    virtual ~IWorker() = default;
    // Does one piece of work on the thread; whether more is left.
    virtual bool Step(int32_t threadIndex) = 0;
};

class IStopQuery
{
public:
    virtual ~IStopQuery() = default;
    virtual bool ShouldStop() const = 0;
};

struct TaskRecord
{
    IWorker* worker = nullptr;
    // Null when absent.
    const IStopQuery* stop = nullptr;
    int32_t threadIndex = 0;
};

// Runs one task: its worker's steps while work is left and the stop query (if any) does not ask
// to stop.
void RunTask(const TaskRecord& task);

class IThreadGroup
{
public:
    virtual void Release() = 0;
    virtual ~IThreadGroup() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual int32_t GetNumThreads() const = 0;
    // One record per thread; returns when every task is finished.
    virtual void Execute(const TaskRecord* tasks) = 0;
};
} // namespace Enlighten
