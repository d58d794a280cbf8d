// Finding components by managed type on a game object, its children or its ancestors: the one
// routine behind GetComponent, GetComponents, GetComponentInChildren, GetComponentInParent and
// their list forms, and the fast path of the typed lookup.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

class GameObject;

enum ComponentSearchDirection : int32_t
{
    kComponentSearchDescendants = 0,
    kComponentSearchAncestors = 1,
};

struct ComponentSearch
{
    GameObject* gameObject = nullptr;
    // A System.Type object.
    ScriptingObjectPtr requestedType = nullptr;
    // A managed generic list to fill, or null to return an array.
    ScriptingObjectPtr resultList = nullptr;
    bool recursive = false;
    bool firstOnly = false;
    bool includeInactive = false;
    int32_t direction = kComponentSearchDescendants;
    // A returned array's element class is the requested class, else VornaEngine.Component.
    bool arrayOfRequestedType = false;
};

// The first match's wrapper (or null) with firstOnly; null after filling a result list; else a
// new array of the matches' wrappers. A null type, and a result list that is no generic list of
// the type or a base of it, raise ArgumentException.
ScriptingObjectPtr FindComponentsOfManagedType(const ComponentSearch& search);

// The first component of the type on the game object (inactive objects included), without
// building a search when the type stands for an engine class.
ScriptingObjectPtr GetComponentFastPath(GameObject& gameObject, ScriptingObjectPtr requestedType);

// By class name: an engine component class, else a script class known to the script manager
// or the class of one of the game object's script components; null when nothing matches.
ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name);
