#include "Runtime/Threads/Thread.h"

#include <cerrno>
#include <cmath>
#include <dlfcn.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Not every platform has it, and its signature differs, so it is looked up at run time.
using SetNameFunction = int (*)(pthread_t, const char*);

void SetCurrentThreadName(const char* name)
{
    static SetNameFunction setName = reinterpret_cast<SetNameFunction>(dlsym(RTLD_DEFAULT, "pthread_setname_np"));
    if (setName == nullptr || name[0] == '\0')
        return;
    // The platform keeps at most 15 characters and refuses longer names outright.
    char shortName[16];
    size_t i = 0;
    for (; i < sizeof(shortName) - 1 && name[i] != '\0'; ++i)
        shortName[i] = name[i];
    shortName[i] = '\0';
    setName(pthread_self(), shortName);
}
}

Thread::~Thread()
{
    if (m_HasHandle)
        WaitForExit(true);
    JoinUnjoinedHandle();
}

void Thread::JoinUnjoinedHandle()
{
    if (!m_HasUnjoinedHandle)
        return;
    if (pthread_equal(m_UnjoinedHandle, pthread_self()))
        pthread_detach(m_UnjoinedHandle);
    else
        pthread_join(m_UnjoinedHandle, nullptr);
    m_HasUnjoinedHandle = false;
}

void* Thread::ThreadEntry(void* self)
{
    Thread* thread = static_cast<Thread*>(self);
    thread->m_StartMutex.Lock();
    thread->m_StartMutex.Unlock();
    GetMemoryManager().ThreadInitialize(thread->m_TempAllocatorSize);
    SetCurrentThreadName(thread->m_Name.c_str());
    void* result = thread->m_Entry(thread->m_UserData);
    thread->m_Running.store(false);
    GetMemoryManager().ThreadCleanup();
    return result;
}

void Thread::Run(EntryFunction entry, void* userData, uint32_t stackSize, int32_t processorMask)
{
    JoinUnjoinedHandle();
    m_Entry = entry;
    m_UserData = userData;
    m_ProcessorMask = processorMask;
    m_QuitRequested.store(false);
    m_Running.store(true);

    Mutex::AutoLock lock(m_StartMutex);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    m_HasHandle = pthread_create(&m_Handle, &attributes, &ThreadEntry, this) == 0;
    pthread_attr_destroy(&attributes);
    if (!m_HasHandle)
    {
        m_Running.store(false);
        return;
    }

    int policy = 0;
    sched_param param = {};
    pthread_getschedparam(m_Handle, &policy, &param);
    m_CreationPriority = param.sched_priority;
    if (m_Priority != kNormalPriority)
        ApplyPriority();
}

void Thread::WaitForExit(bool signalQuit)
{
    if (m_Running.load() && signalQuit)
        SignalQuit();
    if (m_HasHandle)
    {
        int error = 0;
        if (IsCurrentThread())
        {
            LogMessage(FormatString("***Thread '%s' tried to join itself!***", m_Name.c_str()).c_str(), 0, __FILE__, __LINE__,
                       kLogModeError);
            // Joining oneself is undefined on some platforms: report the deadlock the
            // join would give, and keep the handle aside so the owner still joins the
            // thread when it destroys or reruns this object.
            error = EDEADLK;
            m_UnjoinedHandle = m_Handle;
            m_HasUnjoinedHandle = true;
        }
        else
            error = pthread_join(m_Handle, nullptr);
        if (error != 0)
            ErrorString(FormatString("Error joining threads: %d", error).c_str());
        m_HasHandle = false;
        m_Handle = {};
    }
    m_Running.store(false);
}

bool Thread::IsCurrentThread() const { return m_HasHandle && pthread_equal(m_Handle, pthread_self()); }

void Thread::SetPriority(int32_t priority)
{
    m_Priority = priority;
    if (m_HasHandle)
        ApplyPriority();
}

int32_t Thread::MapPriority(int32_t priority, int32_t creationPriority, int32_t platformMin, int32_t platformMax)
{
    switch (priority)
    {
        case kBelowNormalPriority: return platformMin + (creationPriority - platformMin) / 2;
        case kNormalPriority: return creationPriority;
        case kHighPriority: return platformMax;
        default: return platformMin;
    }
}

void Thread::ApplyPriority()
{
    int policy = 0;
    sched_param param = {};
    if (pthread_getschedparam(m_Handle, &policy, &param) != 0)
        return;
    const int32_t target =
        MapPriority(m_Priority, m_CreationPriority, sched_get_priority_min(policy), sched_get_priority_max(policy));
    if (target == param.sched_priority)
        return;
    param.sched_priority = target;
    pthread_setschedparam(m_Handle, policy, &param);
}

ThreadID Thread::GetCurrentThreadID() { return pthread_self(); }

void Thread::InitMainThreadID()
{
    // An engine brought up again on the same thread (the test programs do) leaves the record as
    // it is: other threads read it without a lock.
    if (CurrentThreadIsMainThread())
        return;
    s_MainThreadID = pthread_self();
    s_MainThreadRecorded.store(true);
}

void Thread::Sleep(double seconds)
{
    if (!(seconds > 0.0))
    {
        // A zero-length sleep gives up the rest of the time slice.
        sched_yield();
        return;
    }
    const double whole = std::floor(seconds);
    const long microseconds = static_cast<long>((seconds - whole) * 1000000.0);
    timespec request = { static_cast<time_t>(whole), microseconds * 1000 };
    while (nanosleep(&request, &request) != 0 && errno == EINTR)
    {
    }
}

// The processors this process may run on (a container's or a taskset's limit), which is what the
// worker pools size themselves by; every online one when the affinity cannot be read.
int32_t Thread::GetProcessorCount()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<int32_t>(CPU_COUNT(&allowed));
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int32_t>(count) : 1;
}
