// Engine side of VornaEngine.ScriptableObject's internal calls: script objects, which are
// script components without a game object, made from a type, from a class name or for an
// object the managed constructor made.
#include "Runtime/Core/Object.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

namespace ScriptableObjectBindings
{
enum : int32_t
{
    // The only script type CreateInstance accepts.
    kScriptableObjectScriptType = 1,
};

// The new object has no script and has not awoken yet: each caller attaches the script, then calls
// ResetAndAwake. The result is dereferenced untested, so production must not fail.
GameBehaviour& NewScriptObject()
{
    return *static_cast<GameBehaviour*>(Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Defaults first, then Awake (and OnEnable) as for an object made by code.
void ResetAndAwake(GameBehaviour& behaviour)
{
    behaviour.Reset();
    behaviour.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
}

// A null type, or one without a scripting class, gives null with no message, whereas
// CreateInstance logs its failures.
ScriptingObjectPtr CreateInstanceFromType(ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = systemType != nullptr ? ScriptingClassFromSystemType(systemType) : nullptr;
    if (klass == nullptr)
        return nullptr;
    GameBehaviour& behaviour = NewScriptObject();
    // The script is attached before the defaults and Awake, and the instance is handed out only
    // after both, so the caller receives an object that has already awoken.
    behaviour.SetScriptFromClass(klass);
    ResetAndAwake(behaviour);
    return behaviour.GetInstance();
}

// All three checks come before the native object is made, so a refused name leaves nothing to
// clean up. Each failure logs its own message and returns null.
ScriptingObjectPtr CreateInstance(ScriptingStringPtr className)
{
    const core::string name = ICallString::ToUTF8(className);
    GameScript* script = FindRuntimeScriptByClassName(name.c_str());
    // This has to be the first check, as the next two read from the script.
    if (script == nullptr)
    {
        ErrorStringMsg("Instance of %s couldn't be created because there is no script with that name.", name.c_str());
        return nullptr;
    }
    if (script->GetScriptType() != kScriptableObjectScriptType)
    {
        ErrorStringMsg("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", name.c_str());
        return nullptr;
    }
    if (script->GetScriptClass() == nullptr)
    {
        ErrorStringMsg("Instance of %s couldn't be created. All script needs to successfully compile first!", name.c_str());
        return nullptr;
    }
    GameBehaviour& behaviour = NewScriptObject();
    // Attached by the script's instance ID, since a script object was found here;
    // CreateInstanceFromType has only a class and attaches that.
    behaviour.SetScriptPPtr(script->GetInstanceID());
    ResetAndAwake(behaviour);
    return behaviour.GetInstance();
}

// The managed constructor's object becomes the instance of a new native script object.
void Internal_CreateScriptableObject(ScriptingObjectPtr self)
{
    // An object that already has a native part is left alone, so a repeated call can't give it a
    // second one.
    if (self == nullptr || GetCachedPtrFromScriptingObject(self) != nullptr)
        return;
    ScriptingClassPtr klass = ScriptingObjectGetClass(self);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    // The dot is printed only when there is a namespace: class Item in Game reads "Game.Item must
    // be ... instead of new Item", and without a namespace just "Item must be ...". This is only a
    // warning, and creation goes on.
    WarningStringMsg("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.", nameSpace,
                     nameSpace[0] != '\0' ? "." : "", name, name);
    GameBehaviour& behaviour = NewScriptObject();
    // Passing self ties the native object to the existing managed one, which is why nothing needs
    // to be returned.
    behaviour.SetScriptFromClass(klass, self);
    ResetAndAwake(behaviour);
}
}

void RegisterScriptableObjectBindings()
{
    using namespace ScriptableObjectBindings;
// The managed declarations must use these function names exactly, as in
// "VornaEngine.ScriptableObject::CreateInstance".
#define SCRIPTABLE_OBJECT_BINDING(name) RegisterInternalCall("VornaEngine.ScriptableObject::" #name, reinterpret_cast<const void*>(&name))
    SCRIPTABLE_OBJECT_BINDING(Internal_CreateScriptableObject);
    SCRIPTABLE_OBJECT_BINDING(CreateInstance);
    SCRIPTABLE_OBJECT_BINDING(CreateInstanceFromType);
#undef SCRIPTABLE_OBJECT_BINDING
}
