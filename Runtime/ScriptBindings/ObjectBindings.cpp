// Engine side of VornaEngine.Object's internal calls: names, descriptions, existence by ID,
// clones, destruction, the searches by type and keeping objects across scene loads.
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GameObjectUtility/CloneObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/ScriptBindings/FindAllObjectsOfType.h"
#include "Runtime/ScriptBindings/ScriptObjectDestruction.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Transform/Transform.h"

namespace ObjectBindings
{
// The lenient lookup. Callers that must not raise for a null or destroyed object go through it and
// deal with a null result, while the others use GetNativeObjectOrThrow and may dereference at
// once.
Object* NativeOrNull(ScriptingObjectPtr object)
{
    return static_cast<Object*>(GetCachedPtrFromScriptingObject(object));
}

// Raises when there is no native object behind self, where ToString would give a text instead.
ScriptingStringPtr get_name(ScriptingObjectPtr self)
{
    return ScriptingStringNew(GetNativeObjectOrThrow<Object>(self)->GetName());
}

void set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    // The object is resolved before the name is converted, so a destroyed object raises before any
    // text work is done.
    Object* object = GetNativeObjectOrThrow<Object>(self);
    // The converted text is a temporary that lives until the end of this statement, so its pointer
    // is valid only during the SetName call. A bare pointer carries no length, so a name with an
    // embedded zero character ends there.
    object->SetName(ICallString::ToUTF8(name).c_str());
}

int32_t get_hideFlags(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(GetNativeObjectOrThrow<Object>(self)->GetHideFlags());
}

void set_hideFlags(ScriptingObjectPtr self, int32_t flags)
{
    // The cast keeps the bit pattern, so flags with the top bit set pass through unchanged: -1
    // becomes 0xFFFFFFFF here, and get_hideFlags turns it back into -1.
    GetNativeObjectOrThrow<Object>(self)->SetHideFlags(static_cast<uint32_t>(flags));
}

// Accepts a null or destroyed object: "null".
ScriptingStringPtr ToString(ScriptingObjectPtr self)
{
    return ScriptingStringNew(DescribeObjectForLog(NativeOrNull(self)).c_str());
}

// The map is searched under the object lock; failing that, an object stored in a loaded file
// also exists.
bool DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    // ID 0 stands for no object, so it is answered without taking the lock or asking the file
    // storage.
    if (instanceID == 0)
        return false;
    // The found pointer is reduced to a Boolean while the lock is held and is not kept, because
    // another thread could destroy the object once the lock is released.
    LockObjectMutex();
    const bool live = Object::IDToPointer(instanceID) != nullptr;
    UnlockObjectMutex();
    if (live)
        return true;
    // Reached only for an object that is not in memory, and after the lock is released. With no
    // storage the answer is false.
    PersistentObjectStorage* storage = GetPersistentObjectStorage();
    return storage != nullptr && storage->IsInstanceIDStoredInFile(instanceID);
}

// The Boolean (allow destroying assets) is accepted and has no effect.
void DestroyImmediate(ScriptingObjectPtr object, bool allowDestroyingAssets)
{
    (void)allowDestroyingAssets;
    // Works on the native pointer during this call, without the delay that Destroy takes. A null
    // or already destroyed object is skipped silently.
    if (Object* native = NativeOrNull(object))
        DestroyObjectHighLevel(native);
}

// Destroy and DestroyObject: a null or destroyed object gives ID 0, which does nothing.
void Destroy(ScriptingObjectPtr object, float delay)
{
    // Only the ID and the delay are handed on, not the native pointer.
    DestroyObjectFromScript(GetInstanceIDFromScriptingObject(object), delay);
}

// Same body as Destroy under a second registered name; a change to one belongs in the other too.
void DestroyObject(ScriptingObjectPtr object, float delay)
{
    DestroyObjectFromScript(GetInstanceIDFromScriptingObject(object), delay);
}

ScriptingArrayPtr FindObjectsOfType(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

// Passes the same flag as FindObjectsOfType, so both names give the same search. Only
// FindObjectsOfTypeIncludingAssets asks for more than scene objects.
ScriptingArrayPtr FindSceneObjectsOfType(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

ScriptingArrayPtr FindObjectsOfTypeIncludingAssets(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, kFindObjectsIncludingAssets);
}

// The scene manager warns about objects that are not (on) root game objects.
void DontDestroyOnLoad(ScriptingObjectPtr object)
{
    Object* native = NativeOrNull(object);
    // The scene manager may be absent; the call then does nothing, just as for a null object.
    RuntimeSceneManager* sceneManager = GetSceneManagerPtr();
    if (native != nullptr && sceneManager != nullptr)
        sceneManager->DontDestroyOnLoad(*native);
}

// Returns without effect on the main thread and raises a managed exception on any other.
void EnsureRunningOnMainThread()
{
    if (!Thread::CurrentThreadIsMainThread())
        RaiseVornaException("EnsureRunningOnMainThread can only be called from the main thread");
}

ScriptingObjectPtr Internal_CloneSingle(ScriptingObjectPtr original)
{
    // The native original is dereferenced without a null test, which relies on
    // GetNativeObjectOrThrow raising first. The caller receives the managed wrapper of the clone,
    // not of the original.
    return GetOrCreateScriptingWrapper(CloneObject(*GetNativeObjectOrThrow<Object>(original)));
}

ScriptingObjectPtr Internal_CloneSingleWithParent(ScriptingObjectPtr original, ScriptingObjectPtr parent, bool worldPositionStays)
{
    // The original is resolved before the parent, so when both are destroyed the exception
    // concerns the original. Nothing is cloned until both are resolved.
    Object& source = *GetNativeObjectOrThrow<Object>(original);
    Transform& parentTransform = *GetNativeObjectOrThrow<Transform>(parent);
    return GetOrCreateScriptingWrapper(CloneObjectWithParent(source, parentTransform, worldPositionStays));
}

// Position and rotation arrive as pointers to the caller's values and are read without a null
// test.
ScriptingObjectPtr INTERNAL_CALL_Internal_InstantiateSingle(ScriptingObjectPtr original, const Vector3f* position,
                                                            const Quaternionf* rotation)
{
    return GetOrCreateScriptingWrapper(InstantiateObjectNoParent(*GetNativeObjectOrThrow<Object>(original), *position, *rotation));
}

ScriptingObjectPtr INTERNAL_CALL_Internal_InstantiateSingleWithParent(ScriptingObjectPtr original, ScriptingObjectPtr parent,
                                                                      const Vector3f* position, const Quaternionf* rotation)
{
    Object& source = *GetNativeObjectOrThrow<Object>(original);
    Transform& parentTransform = *GetNativeObjectOrThrow<Transform>(parent);
    return GetOrCreateScriptingWrapper(InstantiateObjectWithParent(source, parentTransform, *position, *rotation));
}
}

void RegisterObjectBindings()
{
    using namespace ObjectBindings;
// The function's own name is turned into text, so OBJECT_BINDING(get_name) registers
// "VornaEngine.Object::get_name". Renaming a function here therefore changes the name it is
// registered under. The cast drops the signature, so the compiler cannot check the parameters
// against the managed declaration.
#define OBJECT_BINDING(Name) RegisterInternalCall("VornaEngine.Object::" #Name, reinterpret_cast<const void*>(&Name))
    OBJECT_BINDING(get_name);
    OBJECT_BINDING(set_name);
    OBJECT_BINDING(get_hideFlags);
    OBJECT_BINDING(set_hideFlags);
    OBJECT_BINDING(ToString);
    OBJECT_BINDING(DoesObjectWithInstanceIDExist);
    OBJECT_BINDING(DestroyImmediate);
    OBJECT_BINDING(Destroy);
    OBJECT_BINDING(DestroyObject);
    OBJECT_BINDING(FindObjectsOfType);
    OBJECT_BINDING(FindSceneObjectsOfType);
    OBJECT_BINDING(FindObjectsOfTypeIncludingAssets);
    OBJECT_BINDING(DontDestroyOnLoad);
    OBJECT_BINDING(EnsureRunningOnMainThread);
    OBJECT_BINDING(Internal_CloneSingle);
    OBJECT_BINDING(Internal_CloneSingleWithParent);
    OBJECT_BINDING(INTERNAL_CALL_Internal_InstantiateSingle);
    OBJECT_BINDING(INTERNAL_CALL_Internal_InstantiateSingleWithParent);
#undef OBJECT_BINDING
}
