// Start and stop of the runtime, internal calls, threads, GC handles and the liveness pass.
#include "Platform/ManagedRuntime/Domain.h"
#include "Platform/ManagedRuntime/GCHandle.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingHostInternalCalls.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Caps the capacity that ScriptingLivenessBegin passes to the runtime.
constexpr int32_t kLivenessCapacityLimit = 1000;
}

// The internal calls, the exception policy, the arguments and the folders are all handed over
// before Managed::InitializeRuntime, so they are in place when the runtime starts. The wrapper
// callbacks follow it, as they work on GC handles of the started runtime. None of the steps
// reports a result here, so the return value is always true.
bool InitializeScriptingRuntime(const core::string& configurationFolder, const core::string& dataFolder,
                                int32_t argumentCount, const char* const* arguments)
{
    InvokeInternalCallRegistrationList();
    RegisterScriptingHostInternalCalls();
    Managed::SetUnhandledExceptionPolicy(0);
    Managed::SetRuntimeArguments(argumentCount, arguments);
    Managed::SetRuntimeFolders(configurationFolder, dataFolder);
    Managed::InitializeRuntime();
    InstallScriptingWrapperCallbacks();
    return true;
}

// Takes things down in an order that matters: the log's stack trace extractor goes first, so that
// messages logged during teardown no longer use it. The teardown callbacks then run while the
// runtime is still up, and the wrapper callbacks stay installed until Managed::ShutdownRuntime has
// returned.
void CleanupScriptingRuntime()
{
    SetLogStackTraceExtractor(nullptr);
    RunScriptingDomainTeardownCallbacks();
    Managed::ShutdownRuntime();
    UninstallScriptingWrapperCallbacks();
}

void RegisterInternalCall(const char* name, const void* function)
{
    Managed::RegisterInternalCall(name, function);
    // Told only after the registration, so a listener that reacts to the name finds the function
    // already in place.
    NotifyInternalCallRegistered(name);
}

ScriptingDomainPtr ScriptingDomainGet()
{
    return &Managed::GetRootDomain();
}

// A null domain stands for the root domain.
ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain)
{
    return Managed::AttachCurrentThread(domain != nullptr ? *domain : Managed::GetRootDomain());
}

void ScriptingThreadDetach(ScriptingThreadPtr thread)
{
    // Only the calling thread can be detached; a thread object of another thread is refused.
    if (thread == nullptr || thread != Managed::GetCurrentManagedThread())
    {
        ErrorString("ScriptingThreadDetach: the thread is not the calling thread's managed thread");
        return;
    }
    // Takes no thread argument and acts on the caller, which is why the handle had to match the
    // calling thread above.
    Managed::DetachCurrentThread();
}

ScriptingThreadPtr ScriptingThreadCurrent()
{
    return Managed::GetCurrentManagedThread();
}

// Makes a pinned handle; ScriptingGCHandleNewWithKind is the way to the other kinds.
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object)
{
    return Managed::GCHandleNew(object, Managed::kGCHandlePinned);
}

ScriptingGCHandle ScriptingGCHandleNewWithKind(ScriptingObjectPtr object, ScriptingGCHandleKind kind)
{
    // Cast by number, without a translation table: the values of ScriptingGCHandleKind must stay
    // equal to those of Managed::GCHandleKind.
    return Managed::GCHandleNew(object, static_cast<Managed::GCHandleKind>(kind));
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    return Managed::GCHandleGetTarget(handle);
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    Managed::GCHandleFree(handle);
}

void ScriptingCollectGarbage()
{
    Managed::CollectGarbage();
}

void ScriptingRunPendingFinalizers()
{
    Managed::RunPendingFinalizers();
}

// Opens a liveness pass. The state returned here goes to ScriptingLivenessFromStatics and
// ScriptingLivenessFromRoot and finally to ScriptingLivenessEnd. Note the parameter order: onEnd
// comes before onBegin, here and in the runtime's call.
ScriptingLivenessState* ScriptingLivenessBegin(ScriptingClassPtr filter, int32_t capacity, ScriptingLivenessCallback callback,
                                               void* userData, ScriptingLivenessLockCallback onEnd,
                                               ScriptingLivenessLockCallback onBegin)
{
    // Only the upper side is limited: 5000 becomes 1000, while 200 goes through unchanged.
    if (capacity > kLivenessCapacityLimit)
        capacity = kLivenessCapacityLimit;
    // The facade's state type is only another name for Managed::LivenessState; the functions below
    // cast it back, so a pointer from elsewhere must not be passed to them.
    return reinterpret_cast<ScriptingLivenessState*>(
        Managed::LivenessBegin(filter, capacity, callback, userData, onEnd, onBegin));
}

void ScriptingLivenessFromStatics(ScriptingLivenessState* state)
{
    Managed::LivenessFromStatics(reinterpret_cast<Managed::LivenessState*>(state));
}

void ScriptingLivenessFromRoot(ScriptingLivenessState* state, ScriptingObjectPtr root)
{
    Managed::LivenessFromRoot(reinterpret_cast<Managed::LivenessState*>(state), root);
}

void ScriptingLivenessEnd(ScriptingLivenessState* state)
{
    Managed::LivenessEnd(reinterpret_cast<Managed::LivenessState*>(state));
}
