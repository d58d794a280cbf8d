/*
 * Counts how often each thread has attached itself to the managed runtime, so that nested users
 * can attach and detach without knowing of each other. Attaching and detaching search one fixed
 * table under one mutex, and only a thread's first attach and last detach reach the runtime. Each
 * successful attach needs a matching detach on the same thread. The scripting state pointer is
 * separate: it is thread-local and takes no lock.
 */
#include "Runtime/Scripting/ScriptingThreadAttachment.h"

#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

namespace
{
struct AttachmentSlot
{
    ThreadID thread;
    ScriptingThreadPtr attachment;
    // Zero marks a free slot; the other two fields mean something only while this is above zero.
    int32_t useCount;
};

Mutex s_AttachmentMutex;
AttachmentSlot s_Slots[kMaxScriptingAttachedThreads] = {};
thread_local void* t_ScriptingState = nullptr;

bool HoldsSlot(const AttachmentSlot& slot, ThreadID thread)
{
    // The count is tested first, because the thread ID in a free slot is no real thread.
    return slot.useCount > 0 && pthread_equal(slot.thread, thread) != 0;
}
}

ScriptingThreadPtr AttachCurrentThreadToScripting(ScriptingDomainPtr domain)
{
    const ThreadID current = Thread::GetCurrentThreadID();
    Mutex::AutoLock lock(s_AttachmentMutex);
    // The thread's own slot first, even behind a slot freed since: a thread holds one slot only.
    for (AttachmentSlot& slot : s_Slots)
    {
        if (HoldsSlot(slot, current))
        {
            ++slot.useCount;
            return slot.attachment;
        }
    }
    for (AttachmentSlot& slot : s_Slots)
    {
        if (slot.useCount == 0)
        {
            slot.thread = current;
            slot.attachment = ScriptingThreadAttach(domain);
            slot.useCount = 1;
            return slot.attachment;
        }
    }
    return nullptr;
}

bool DetachCurrentThreadFromScripting()
{
    const ThreadID current = Thread::GetCurrentThreadID();
    Mutex::AutoLock lock(s_AttachmentMutex);
    for (AttachmentSlot& slot : s_Slots)
    {
        if (!HoldsSlot(slot, current))
            continue;
        // After two attaches the count is 2: the first detach lowers it to 1 and leaves the thread
        // attached, the second reaches 0 and detaches it.
        if (--slot.useCount == 0)
        {
            // The slot matched the calling thread, which is the only one ScriptingThreadDetach
            // accepts.
            ScriptingThreadDetach(slot.attachment);
            slot = AttachmentSlot();
        }
        return true;
    }
    return false;
}

void SetCurrentThreadScriptingState(void* state)
{
    t_ScriptingState = state;
}

void* GetCurrentThreadScriptingState()
{
    return t_ScriptingState;
}
