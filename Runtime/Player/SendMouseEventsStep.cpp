#include "Runtime/Player/SendMouseEventsStep.h"

#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace sendmouseeventsstep
{
// Cameras rendering into textures take no part.
void SendMouseEvents()
{
    ScriptingMethodPtr method = GetCommonScriptingClasses().sendMouseEventsDoSendMouseEvents;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddInt(1);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}
}

void InstallSendMouseEventsStep()
{
    const BuildSettings* build = TryGetBuildSettings();
    GetPlayerLoopServices().SendMouseEvents = build != nullptr && build->m_UsesOnMouseEvents ? &sendmouseeventsstep::SendMouseEvents : nullptr;
}

void RemoveSendMouseEventsStep()
{
    GetPlayerLoopServices().SendMouseEvents = nullptr;
}
