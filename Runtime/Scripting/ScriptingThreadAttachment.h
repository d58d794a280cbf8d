// Attaching threads other than the main thread to the managed runtime before they call
// managed code (the audio mixer's read callbacks): a table of four slots, each with its
// thread and a use count. Also the per-thread scripting state slot of the loading path.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

enum : int32_t
{
    kMaxScriptingAttachedThreads = 4,
};

// The calling thread's attachment; a thread already in the table only counts one more use.
// Null (nothing attached) when four other threads hold the slots.
ScriptingThreadPtr AttachCurrentThreadToScripting(ScriptingDomainPtr domain);
// Drops one use; the last detaches the thread and frees its slot. False when the thread holds no slot.
bool DetachCurrentThreadFromScripting();

void SetCurrentThreadScriptingState(void* state);
void* GetCurrentThreadScriptingState();
