// Destroying objects at once with the engine's rules: refusals during physics and animation
// callbacks, activation and repeated destruction; components others require stay; a game
// object goes with its whole transform subtree, freed in batches off the main thread.
#pragma once

#include "Runtime/Utilities/EngineString.h"

class Object;
class GameObject;
namespace Vorna
{
class Component;
}

// Every refusal is logged as an error.
void DestroyObjectHighLevel(Object* object, bool forceIgnoreDependencies = false);
// False with the reason in error when another component of the game object needs component.
bool CanRemoveComponent(Vorna::Component& component, core::string* error);
void DestroyGameObjectHierarchy(GameObject& gameObject);
