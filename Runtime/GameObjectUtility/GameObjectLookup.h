// Finding game objects and components: by tag, the main camera, down and up the transform
// hierarchy; the hierarchy-path texts of messages; tag names given by scripts.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Behaviour;
class GameObject;
class Object;
namespace Vorna
{
class Component;
}

// Active game objects whose tag equals tag, appended in the order of the active tagged list.
void FindGameObjectsWithTag(int32_t tag, dynamic_array<GameObject*>& out);

// The enabled camera (exactly class 20) of the first active game object tagged "MainCamera"
// that has one, or null. Cameras are behaviours; the caller casts to its camera class.
Behaviour* FindMainCamera();

// Every component derived from classID of the game object, then depth first of its children
// in child order. Game objects not active in the hierarchy add nothing unless includeInactive;
// their children are visited all the same.
void CollectComponentsInHierarchy(GameObject& gameObject, bool includeInactive, int32_t classID, dynamic_array<Vorna::Component*>& out);

// The first component of exactly classID on the game object or, walking up, on an ancestor.
Vorna::Component* FindComponentInParents(GameObject& gameObject, int32_t classID);

// The names from the root down to the game object (or the component's game object), joined
// by "/"; empty for null, for a detached component and for objects that are neither.
core::string GetHierarchyPath(const Object* object);
// "Scene hierarchy path \"<path>\"", or empty when the path is.
core::string GetSceneHierarchyPath(const Object* object);

// The tag number of a script's tag name. A null name raises NullReferenceException, an
// unknown one VornaException; neither returns.
int32_t StringToTag(ScriptingStringPtr name);
