// Where a redirect leads is the managed side's answer (VornaEngineInternal.WebRequestUtils.RedirectTo),
// asked on the main thread, where managed code runs, while the request's thread waits. A program
// without the managed runtime's engine assembly resolves the Location natively by the same rules.
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/WebTransfer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingDomainTable.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/WebRequest/TransportiPhone.h"
#include "Runtime/WebRequest/VornaWebRequestJob.h"

#include <atomic>

namespace webrequestredirects
{
struct ScriptingMethods
{
    ScriptingMethodPtr redirectTo = nullptr;
};

void Fill(ScriptingMethods& methods)
{
    methods.redirectTo = nullptr;
    if (FindScriptingClass("VornaEngine.dll", "VornaEngineInternal", "WebRequestUtils") != nullptr)
        methods.redirectTo = FindScriptingMethodOrLog("VornaEngine.dll", "VornaEngineInternal", "WebRequestUtils", "RedirectTo");
}

using MethodTable = ScriptingDomainTable<ScriptingMethods, &Fill, kMemScriptManager>;

// Shared by the waiting thread and the main-thread job; whichever lets go last frees it.
struct Resolution
{
    core::string currentURL;
    core::string location;
    core::string result;
    std::atomic<bool> done {false};
    std::atomic<int32_t> references {2};

    void Release()
    {
        if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            VORNA_DELETE(this, kMemWebRequest);
    }
};

void ResolveOnMainThread(void* userData)
{
    Resolution& resolution = *static_cast<Resolution*>(userData);
    ScriptingMethodPtr method = MethodTable::Get().redirectTo;
    if (method == nullptr)
        resolution.result = WebResolveURL(resolution.currentURL, resolution.location);
    else
    {
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddString(resolution.currentURL);
        invocation.Arguments().AddString(resolution.location);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr target = invocation.Invoke(&exception);
        if (exception != nullptr)
            LogScriptingException(exception, 0, "VornaWebRequest redirect failed: ");
        else
            resolution.result = ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(target));
    }
    resolution.done.store(true, std::memory_order_release);
    resolution.Release();
}
}

core::string ResolveRedirectUrl(const core::string& currentURL, const core::string& location, const TransportiPhone& transport)
{
    using webrequestredirects::Resolution;
    Resolution* resolution = VORNA_NEW(Resolution, kMemWebRequest)();
    resolution->currentURL = currentURL;
    resolution->location = location;
    if (!ScheduleJobOnMainQueue(&webrequestredirects::ResolveOnMainThread, resolution).IsSet())
    {
        VORNA_DELETE(resolution, kMemWebRequest);
        return core::string();
    }
    // An abort (the engine shutting down while its main thread waits for this thread) ends the wait.
    while (!resolution->done.load(std::memory_order_acquire) && transport.GetErrorCode() != 17)
        Thread::Sleep(0.001);
    core::string result = resolution->done.load(std::memory_order_acquire) ? resolution->result : core::string();
    resolution->Release();
    return result;
}
