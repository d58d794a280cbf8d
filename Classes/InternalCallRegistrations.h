// Every internal call of the scripting API, grouped by managed class, the groups in the fixed
// order of the build's internal-call list (Animation, AnimationClip, … Vector3, WWW); each
// scripting-API module adds its groups at their places. Installed with
// SetInternalCallRegistrationList by the shell, the content builder and the tests, and run once
// by InitializeScriptingRuntime before the managed runtime starts.
#pragma once

#include <cstddef>

struct InternalCallGroup
{
    const char* managedClass;
    void (*registerCalls)();
};

// The groups in calling order.
const InternalCallGroup* GetInternalCallGroups(size_t& count);
void RegisterAllInternalCalls();
