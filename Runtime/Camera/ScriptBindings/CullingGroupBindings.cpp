#include "Runtime/Camera/Cameras/Culling/CullingGroup.h"
#include "Runtime/Camera/ScriptBindings/CullingGroupBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

namespace CullingGroupBindings
{
// The native group held in the managed object's first field, taken out of it.
CullingGroup* TakeGroup(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return nullptr;
    auto* group = static_cast<CullingGroup*>(GetCachedPtrFromScriptingObject(self));
    SetCachedPtrInScriptingObject(self, nullptr);
    return group;
}

// A handler may dispose its group while the camera culling reports to it: the group goes after
// the walk.
void Dispose(ScriptingObjectPtr self)
{
    GetCullingGroupManager().ReleaseWhenSafe(TakeGroup(self));
}

// Logged at once; the group itself goes only when no walk of the manager's list is in progress.
void FinalizerFailure(ScriptingObjectPtr self)
{
    LogMessage("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result "
               "in a crash.",
               0, __FILE__, __LINE__, kLogModeError);
    GetCullingGroupManager().ReleaseWhenSafe(TakeGroup(self));
}
}

void RegisterCullingGroupBindings()
{
    RegisterInternalCall("VornaEngine.CullingGroup::Dispose", reinterpret_cast<const void*>(&CullingGroupBindings::Dispose));
    RegisterInternalCall("VornaEngine.CullingGroup::FinalizerFailure",
                         reinterpret_cast<const void*>(&CullingGroupBindings::FinalizerFailure));
}
