#include "Runtime/Threads/Thread.h"

namespace
{
ThreadID s_MainThreadID;
bool s_MainThreadRecorded = false;
}

ThreadID Thread::GetCurrentThreadID() { return pthread_self(); }

void Thread::InitMainThreadID()
{
    s_MainThreadID = pthread_self();
    s_MainThreadRecorded = true;
}

bool Thread::CurrentThreadIsMainThread()
{
    return s_MainThreadRecorded && pthread_equal(s_MainThreadID, pthread_self());
}
