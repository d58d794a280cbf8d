/*
 * Finds game objects by tag and components by walking the transform hierarchy, and turns tag names
 * into tags and objects into path text. Tag searches go through the active tagged list and so do
 * not see objects outside it. Searches down a hierarchy append their matches to the caller's array
 * without clearing it, while the search upwards stops at the nearest match.
 */
#include "Runtime/GameObjectUtility/GameObjectLookup.h"

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"

namespace
{
enum : int32_t
{
    kCameraClassID = 20,
    kMainCameraTag = 5,
};

// Calls visit for each game object of the active tagged list with that tag, in list order,
// until visit answers true. visit must leave the list as it is.
template<class Visit>
void ForEachActiveWithTag(int32_t tag, Visit visit)
{
    // The list is circular: the walk ends when it is back at the sentinel, which has no owner of
    // its own. In an empty list the sentinel points to itself and visit is not called.
    GameObjectListLinks* sentinel = GetActiveGameObjectLists().tagged;
    if (sentinel == nullptr)
        return;
    for (GameObjectListLinks* link = sentinel->next; link != sentinel; link = link->next)
    {
        GameObject& gameObject = *static_cast<GameObjectListNode*>(link)->owner;
        if (gameObject.GetTag() == tag && visit(gameObject))
            return;
    }
}

// Accepts classes derived from classID as well, so asking for a base class collects its
// subclasses.
void CollectDerivedComponents(const GameObject& gameObject, int32_t classID, dynamic_array<Vorna::Component*>& out)
{
    for (const ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.component != nullptr && IsDerivedFrom(pair.classID, classID))
            out.push_back(pair.component);
    }
}

// Adds a parent's components before those of its children. An inactive game object loses only its
// own components when includeInactive is false; the walk still goes on to its children.
void CollectInHierarchy(Transform& transform, bool includeInactive, int32_t classID, dynamic_array<Vorna::Component*>& out)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
    {
        if (includeInactive || gameObject->IsActive())
            CollectDerivedComponents(*gameObject, classID, out);
    }
    Transform::TransformComList& children = transform.GetChildrenInternal();
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (Transform* child = children[i].Get())
            CollectInHierarchy(*child, includeInactive, classID, out);
    }
}

const GameObject* GameObjectOf(const Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (object->IsDerivedFromClassID(GameObject::kClassID))
        return static_cast<const GameObject*>(object);
    if (object->IsDerivedFromClassID(Vorna::Component::kClassID))
        return static_cast<const Vorna::Component*>(object)->GetGameObjectPtr();
    return nullptr;
}
}

void FindGameObjectsWithTag(int32_t tag, dynamic_array<GameObject*>& out)
{
    ForEachActiveWithTag(tag, [&](GameObject& gameObject) {
        out.push_back(&gameObject);
        // False keeps the walk going, so that the whole list is collected.
        return false;
    });
}

// Takes the first match in list order. Tagged objects with no camera or a disabled one are passed
// over, and the result is null when none qualifies.
Behaviour* FindMainCamera()
{
    Behaviour* found = nullptr;
    ForEachActiveWithTag(kMainCameraTag, [&](GameObject& gameObject) {
        Vorna::Component* camera = gameObject.QueryComponentByClassID(kCameraClassID);
        // The class test has to precede the cast to Behaviour, which GetEnabled needs.
        if (camera == nullptr || !camera->IsDerivedFromClassID(Behaviour::kClassID) || !static_cast<Behaviour*>(camera)->GetEnabled())
            return false;
        found = static_cast<Behaviour*>(camera);
        return true;
    });
    return found;
}

void CollectComponentsInHierarchy(GameObject& gameObject, bool includeInactive, int32_t classID, dynamic_array<Vorna::Component*>& out)
{
    if (Transform* transform = gameObject.GetTransform())
        CollectInHierarchy(*transform, includeInactive, classID, out);
    else if (includeInactive || gameObject.IsActive())
        CollectDerivedComponents(gameObject, classID, out);
}

// The game object itself is tried first, then its ancestors from the nearest up. Inactive
// ancestors count too, and transforms without a game object are stepped over.
Vorna::Component* FindComponentInParents(GameObject& gameObject, int32_t classID)
{
    if (Vorna::Component* own = gameObject.QueryComponentByClassID(classID))
        return own;
    Transform* transform = gameObject.GetTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr; parent = parent->GetParent())
    {
        GameObject* ancestor = parent->GetGameObjectPtr();
        if (Vorna::Component* found = ancestor != nullptr ? ancestor->QueryComponentByClassID(classID) : nullptr)
            return found;
    }
    return nullptr;
}

// Objects other than game objects and attached components give an empty string, which
// GetSceneHierarchyPath passes on without its prefix. Without a transform the path is just the
// name.
core::string GetHierarchyPath(const Object* object)
{
    const GameObject* gameObject = GameObjectOf(object);
    if (gameObject == nullptr)
        return core::string();
    if (const Transform* transform = gameObject->GetTransform())
        return transform->GetPath(nullptr);
    return gameObject->GetName();
}

core::string GetSceneHierarchyPath(const Object* object)
{
    const core::string path = GetHierarchyPath(object);
    if (path.empty())
        return path;
    return "Scene hierarchy path \"" + path + "\"";
}

int32_t StringToTag(ScriptingStringPtr name)
{
    if (name == nullptr)
        RaiseNullException("Tag: tag name is null.");
    const core::string text = ScriptingStringToUTF8(name);
    const TagManager* tags = GetTagManager();
    // A missing tag manager counts as an unknown tag, so both cases raise the same exception.
    const int32_t tag = tags != nullptr ? tags->StringToTag(text) : -1;
    if (tag == -1)
        RaiseVornaException("Tag: %s is not defined.", text.c_str());
    return tag;
}
