/*
 * Destroys an object at once by rules chosen from its class: DestroyObjectHighLevel sends
 * components and game objects down their own paths, refuses asset bundles and deletes other
 * objects directly. A component is deactivated, runs its destroy handlers, is unlinked from its
 * game object and then freed. A game object's subtree is checked, deactivated, marked, detached
 * from its parent and deleted as one batch. Handlers can run script code on the way, so the
 * component path checks after each such step that the component still exists.
 */
#include "Runtime/GameObjectUtility/DestroyObjects.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/ComponentRequirements.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : int32_t
{
    kAssetBundleClassID = 142,
};

const char kDestroyedTwice[] = "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// An object being activated or deactivated is not destroyed: logged, and true.
bool RefusedWhileActivating(GameObject& gameObject)
{
    if (!gameObject.IsActivating())
        return false;
    ErrorStringObject(kGameObjectActivating, gameObject.GetInstanceID());
    return true;
}

Transform* TransformOf(GameObject& gameObject)
{
    return gameObject.GetTransform();
}

// Compares the pointer without following it, so it also works for an object that has been freed.
// The caller must have read the instance ID beforehand, while the object was certainly there.
bool IsAlive(const Object* object, int32_t instanceID)
{
    return Object::IDToPointer(instanceID) == object;
}

// The first game object of the subtree whose activation is in progress.
GameObject* FindActivatingInSubtree(GameObject& gameObject)
{
    if (gameObject.IsActivating())
        return &gameObject;
    Transform* transform = TransformOf(gameObject);
    if (transform == nullptr)
        return nullptr;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
        {
            if (GameObject* found = FindActivatingInSubtree(*child))
                return found;
        }
    }
    return nullptr;
}

// Marks parents before children and adds up the size of the batch. A refused game object adds
// nothing and its descendants are not visited; AddSubtreeToBatch applies the same test, so that
// the count and the batch agree.
void MarkSubtreeBeingDestroyed(GameObject& gameObject, size_t& objectCount)
{
    if (RefusedWhileActivating(gameObject))
        return;
    gameObject.MarkBeingDestroyed();
    // The extra 1 is the game object itself: a root with 3 components and a child with 2 give 4 +
    // 3 = 7.
    objectCount += gameObject.GetComponentCount() + 1;
    if (Transform* transform = TransformOf(gameObject))
    {
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                MarkSubtreeBeingDestroyed(*child, objectCount);
        }
    }
}

// Works from the leaves up. Children are reached through the transform, which is itself one of the
// components, so they are added before it; the game object comes last because its component list
// is read until then.
void AddSubtreeToBatch(GameObject& gameObject, DeleteBatch& batch)
{
    if (RefusedWhileActivating(gameObject))
        return;
    if (Transform* transform = TransformOf(gameObject))
    {
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                AddSubtreeToBatch(*child, batch);
        }
    }
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        AddToDeleteBatch(&gameObject.GetComponentAtIndex(i), batch);
    AddToDeleteBatch(&gameObject, batch);
}

// Script components whose destroy handlers are running: their scripts must not destroy them
// again from there (the component is freed as soon as the handlers return).
std::vector<const Vorna::Component*> s_ScriptsInDestroyHandlers;

bool IsScriptBeingDestroyed(const Vorna::Component& component)
{
    return std::find(s_ScriptsInDestroyHandlers.begin(), s_ScriptsInDestroyHandlers.end(), &component) != s_ScriptsInDestroyHandlers.end();
}

// WillDestroyComponent with a script component marked as being destroyed for the call.
void RunDestroyHandlers(Vorna::Component& component)
{
    if (!IsScriptComponent(component))
    {
        component.WillDestroyComponent();
        return;
    }
    // A handler may destroy other script components, which nests this call and adds further
    // entries. The entry is therefore searched for again afterwards, by address alone, instead of
    // being kept as an iterator that a push_back could invalidate.
    s_ScriptsInDestroyHandlers.push_back(&component);
    component.WillDestroyComponent();
    s_ScriptsInDestroyHandlers.erase(std::find(s_ScriptsInDestroyHandlers.begin(), s_ScriptsInDestroyHandlers.end(), &component));
}

// How the removal refusal names a component: a script by its class with " (Script)".
core::string ComponentDisplayName(const Vorna::Component& component)
{
    ScriptClassPtr scriptClass = GetScriptClassOfComponent(component);
    if (scriptClass == nullptr)
        return component.GetClassName();
    // A script class named Mover is shown as "Mover (Script)".
    const char* name = GetScriptComponentRules()->getClassName(scriptClass);
    return core::string(name != nullptr ? name : "") + " (Script)";
}

// The refusals come first, so a refused component has not been touched. force skips only the
// dependency check; the other refusals still apply.
void DestroyComponentHighLevel(Vorna::Component& component, bool force)
{
    if (IsScriptBeingDestroyed(component))
    {
        ErrorStringObject(kDestroyedTwice, 0);
        return;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    // Without a game object there is nothing to deactivate or unlink, so only the handlers run
    // before the component is freed, unless they freed it themselves.
    if (gameObject == nullptr)
    {
        const int32_t instanceID = component.GetInstanceID();
        RunDestroyHandlers(component);
        if (IsAlive(&component, instanceID))
            DestroySingleObject(&component);
        return;
    }
    if (IsImmediateDestroyDisallowed())
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or "
                          "OnValidate. You must use Destroy instead.",
                          component.GetInstanceID());
        return;
    }
    if (gameObject->IsBeingDestroyed())
    {
        ErrorStringObject(kDestroyedTwice, 0);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject->GetInstanceID());
        return;
    }
    core::string error;
    if (!force && !CanRemoveComponent(component, &error))
    {
        ErrorStringObject(error.c_str(), component.GetInstanceID());
        return;
    }
    // With force set, CanRemoveComponent and its own transform test have been skipped, so this is
    // what keeps a game object from losing its transform. It also covers transform classes other
    // than the exact one tested there.
    if (IsTransformClassID(component.GetClassID()))
    {
        const char* className = component.GetClassName();
        ErrorStringObject(FormatString("Can't destroy %s component of '%s'. If you want to destroy the game object, please call 'Destroy' on "
                                       "the game object instead. Destroying the %s component is not allowed.",
                                       className, gameObject->GetName(), className)
                              .c_str(),
                          component.GetInstanceID());
        return;
    }

    // Handlers of the deactivation and of the destruction may destroy the component themselves.
    const int32_t instanceID = component.GetInstanceID();
    if (gameObject->IsActive())
    {
        component.Deactivate(kDeactivateComponentWillBeDestroyed);
        if (!IsAlive(&component, instanceID))
            return;
    }
    RunDestroyHandlers(component);
    if (!IsAlive(&component, instanceID))
        return;
    // Looked up only now, because the handlers above may have added or removed components and
    // shifted the index.
    const int32_t index = gameObject->GetComponentIndex(&component);
    if (index == -1)
    {
        ErrorStringObject("Component Removing internal failure", 0);
        return;
    }
    // Unlinked before it is freed, so that the game object's list does not hold a dangling
    // pointer.
    gameObject->RemoveComponentAtIndex(static_cast<size_t>(index));
    DestroySingleObject(&component);
}

void DestroyGameObjectHighLevel(GameObject& gameObject)
{
    if (IsImmediateDestroyDisallowed())
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or "
                          "OnValidate. You must use Destroy instead.",
                          gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsBeingDestroyed())
    {
        ErrorStringObject(kDestroyedTwice, 0);
        return;
    }
    Transform* transform = TransformOf(gameObject);
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    // The object need not be activating itself: destroying it takes it out of its parent's child
    // list, which must not happen while the parent is being activated or deactivated.
    if (parent != nullptr && parent->GetGameObjectPtr() != nullptr && parent->GetGameObject().IsActivating())
    {
        ErrorStringObject(kGameObjectActivating, gameObject.GetInstanceID());
        return;
    }
    // The whole subtree is checked before anything is deactivated: refusing a descendant
    // later would leave it alive under freed ancestors.
    if (GameObject* activating = FindActivatingInSubtree(gameObject))
    {
        ErrorStringObject(kGameObjectActivating, activating->GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}
}

// Refuses only when the component is the last of its kind and something on the game object
// requires its class. If B and C require A, a single A is refused with "Can't remove A because B,
// C depends on it"; with two A components sameKind is 2 and either may go.
bool CanRemoveComponent(Vorna::Component& component, core::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    const int32_t classID = component.GetClassID();
    if (classID == kTransformClassID)
    {
        if (error != nullptr)
            *error = FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, please call 'Destroy' "
                                  "on the game object instead. Destroying the transform component is not allowed.",
                                  gameObject->GetName());
        return false;
    }
    // A script's kind is its script class; any other component's kind is its exact class.
    ScriptClassPtr scriptClass = GetScriptClassOfComponent(component);
    core::string dependents;
    int32_t sameKind = 0;
    for (const ComponentPair& pair : gameObject->GetComponentContainer())
    {
        // The component counts itself here, so a sameKind of 1 means that no other could take its
        // place.
        if (pair.classID == classID && (scriptClass == nullptr || GetScriptClassOfComponent(*pair.component) == scriptClass))
            ++sameKind;
        for (int32_t required : GetRequiredComponentClasses(pair.classID))
        {
            if (required == classID)
            {
                if (!dependents.empty())
                    dependents += ", ";
                dependents += GetClassNameByID(pair.classID);
                // One match is enough, so a component is named once however often its list repeats
                // the class. Two components of one dependent class are still named twice.
                break;
            }
        }
    }
    if (!dependents.empty() && sameKind == 1)
    {
        if (error != nullptr)
            *error = FormatString("Can't remove %s because %s depends on it", ComponentDisplayName(component).c_str(), dependents.c_str());
        return false;
    }
    // Success empties the string, so a caller that reuses it does not see an earlier reason.
    if (error != nullptr)
        error->clear();
    return true;
}

// Does not repeat the tests of DestroyGameObjectHighLevel for physics callbacks or repeated
// destruction, so a direct caller has to have settled those.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    // Comes first, while the hierarchy is still whole and nothing in this call has been marked or
    // detached.
    gameObject.Deactivate(kDeactivateHierarchyWillBeDestroyed);
    size_t objectCount = 0;
    // From here on, further attempts to destroy these game objects or their components meet
    // IsBeingDestroyed and are refused.
    MarkSubtreeBeingDestroyed(gameObject, objectCount);
    if (Transform* transform = TransformOf(gameObject))
        transform->RemoveFromParent(kRemoveFromParentAndReleaseSlots);
    // A marked game object counts at least 1, so 0 means that the root itself was refused and
    // there is nothing to delete.
    if (objectCount == 0)
        return;
    DeleteBatch batch;
    BeginDeleteBatch(batch, objectCount);
    AddSubtreeToBatch(gameObject, batch);
    CommitDeleteBatch(batch);
}

// Null is ignored without a log entry. forceIgnoreDependencies matters for components alone; the
// other paths do not receive it.
void DestroyObjectHighLevel(Object* object, bool forceIgnoreDependencies)
{
    if (object == nullptr)
        return;
    const int32_t classID = object->GetClassID();
    if (IsDerivedFrom(classID, Vorna::Component::kClassID))
    {
        DestroyComponentHighLevel(*static_cast<Vorna::Component*>(object), forceIgnoreDependencies);
        return;
    }
    if (classID == GameObject::kClassID)
    {
        DestroyGameObjectHighLevel(*static_cast<GameObject*>(object));
        return;
    }
    if (IsDerivedFrom(classID, kAssetBundleClassID))
    {
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.",
                          object->GetInstanceID());
        return;
    }
    DestroySingleObject(object);
}
