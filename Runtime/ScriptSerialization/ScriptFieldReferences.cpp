#include "Runtime/ScriptSerialization/ScriptFieldReferences.h"

#include "Platform/ManagedRuntime/Assembly.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
constexpr int32_t kBehaviourScriptClassID = 114;

// The scripting manager's table when there is one, else the engine-assembly class of the
// same name as the engine class or its nearest base.
ScriptingClassPtr ManagedClassForClassID(int32_t classID)
{
    if (ScriptingManager* manager = GetScriptingManagerUntyped())
        return manager->GetScriptingClassForType(classID);
    for (int32_t id = classID; id >= 0;)
    {
        if (const char* name = GetClassNameByID(id))
            if (ScriptingClassPtr klass = Managed::FindClass("VornaEngine", name))
                return klass;
        if (id == 0)
            break;
        id = GetBaseClassID(id);
    }
    return nullptr;
}
}

namespace ScriptFieldReferences
{
int32_t GetInstanceIDFromScriptingObject(ScriptingObjectPtr wrapper)
{
    const Object* native = static_cast<const Object*>(GetCachedPtrFromScriptingObject(wrapper));
    return native != nullptr ? native->GetInstanceID() : 0;
}

ScriptingObjectPtr InstanceIDToScriptingObjectChecked(int32_t instanceID, uint32_t transferFlags)
{
    if (instanceID == 0)
        return nullptr;
    Object* native = (transferFlags & kTransferOnLoadingThread) != 0
                         ? Object::IDToPointerLocked(instanceID, Object::kIDToPointerThreadSafe)
                         : PPtrBase::Dereference(instanceID);
    if (native == nullptr)
        return nullptr;
    if (ScriptingObjectPtr cached = static_cast<ScriptingObjectPtr>(native->GetCachedScriptingObject()))
        return cached;
    if (native->GetStoredClassID() == kBehaviourScriptClassID)
        return nullptr;
    ScriptingClassPtr klass = ManagedClassForClassID(native->GetStoredClassID());
    return klass != nullptr ? ScriptingObjectNewForNative(klass, native) : nullptr;
}
}
