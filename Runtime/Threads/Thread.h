// Engine threads over POSIX threads, and the main-thread identity.
#pragma once

#include <pthread.h>

using ThreadID = pthread_t;

class Thread
{
public:
    static ThreadID GetCurrentThreadID();
    // Records the calling thread as the main thread; called once at start-up.
    static void InitMainThreadID();
    static bool CurrentThreadIsMainThread();
};
