/*
 * Turns a managed type into an array of wrappers for the loaded objects of that type. The type is
 * first mapped to an engine type, which selects the candidates; each candidate then has to pass
 * the mode's filter and, through its wrapper, a test against the exact managed class. Both tests
 * are needed, as several script classes can share one engine type.
 */
#include "Runtime/ScriptBindings/FindAllObjectsOfType.h"

#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace FindAllObjectsOfTypeDetail
{
constexpr uint32_t kHiddenFromSearchFlag = 4;
// Up to this many wrappers are gathered on the stack (under 2 KB), more in a temporary block.
constexpr size_t kStackWrapperCount = 240;

// The order of tests matters: each one settles a kind of object, so the later casts are reached
// just by objects of the right class.
bool IsActiveSceneObject(const Object& object)
{
    if (object.IsPersistent())
        return false;
    if (object.IsDerivedFromClassID(GameObject::kClassID))
        return static_cast<const GameObject&>(object).IsActive();
    if (!object.IsDerivedFromClassID(Vorna::Component::kClassID))
        return true;
    // Must come before the game object test: a scriptable object has the script class but no game
    // object, and would be dropped there.
    if (object.IsDerivedFromClassID(GameBehaviour::kClassID) && static_cast<const GameBehaviour&>(object).IsScriptableObject())
        return true;
    const GameObject* gameObject = static_cast<const Vorna::Component&>(object).GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

bool PassesMode(const Object& object, int32_t mode)
{
    // Returns before the hide flags are read, so this mode also yields hidden objects.
    if (mode == kFindAllObjects)
        return true;
    if ((object.GetHideFlags() & kHiddenFromSearchFlag) != 0)
        return false;
    return mode != kFindSceneObjects || IsActiveSceneObject(object);
}
}

ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr systemType, int32_t mode)
{
    using namespace FindAllObjectsOfTypeDetail;
    ScriptingClassPtr klass = systemType != nullptr ? ScriptingClassFromSystemType(systemType) : nullptr;
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const ScriptingManager* manager = GetScriptingManagerUntyped();
    const int32_t engineType = manager != nullptr ? manager->ClassifyScriptingType(klass) : -1;
    if (engineType == -1)
    {
        const core::string message =
            core::string("FindAllObjectsOfType: The type has to be derived from VornaEngine.Object. Type is ") + ScriptingClassGetName(klass) + ".";
        ErrorString(message.c_str());
        return nullptr;
    }
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(engineType, objects, true);
    ScriptingObjectPtr onStack[kStackWrapperCount];
    dynamic_array<ScriptingObjectPtr> onHeap(kMemTempAlloc);
    if (objects.size() > kStackWrapperCount)
        onHeap.resize_uninitialized(objects.size());
    // Sized by candidates, not by matches, so the writes below cannot overrun: 240 candidates use
    // the stack, 241 the temporary block.
    ScriptingObjectPtr* kept = objects.size() > kStackWrapperCount ? onHeap.data() : onStack;
    int32_t keptCount = 0;
    for (Object* object : objects)
    {
        if (!PassesMode(*object, mode))
            continue;
        // The filter runs first, so no wrapper is created for an object the mode rejects.
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
        if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            kept[keptCount++] = wrapper;
    }
    // With no match the count is 0 and the array is empty; null is kept for the type errors above.
    return NewManagedObjectArray(kept, keptCount, klass);
}
