// Putting components on game objects with the engine's requirement, conflict and multiplicity
// rules, creating game objects with components, and the built-in primitives.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

class GameObject;
namespace Vorna
{
class Component;
}

// Each takes an optional error text that receives the reason of a refusal; without one nothing
// is formatted. Requirements enter before the component that needs them.
Vorna::Component* AddComponentWithRequirements(GameObject& gameObject, int32_t classID, core::string* error = nullptr);
Vorna::Component* AddComponentByClassID(GameObject& gameObject, int32_t classID, core::string* error = nullptr);
// A leading "VornaEngine." is ignored.
Vorna::Component* AddComponentByName(GameObject& gameObject, const char* name, core::string* error = nullptr);
// A null-terminated list; every refusal is logged as an error.
void AddComponentsByName(GameObject& gameObject, const char* const* names);

// "New Game Object" when name is null; the game object gets a Transform.
GameObject* CreateGameObject(const char* name);
// Named components from a null-terminated list, added after the game object is woken and activated.
GameObject* CreateGameObjectWithComponents(const char* name, const char* const* componentNames);
// With activate false the game object is reset, named and woken, but not activated.
GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags, const char* const* componentNames);

enum PrimitiveType : int32_t
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5,
};

// What the mesh, physics and material modules do for a primitive. Until they install theirs
// (each entry may stay null) a primitive has no mesh, an unchanged collider and no material.
struct PrimitiveCallbacks
{
    // Sets the mesh filter's mesh to the built-in mesh resource of that file name (none when missing).
    void (*setBuiltinMesh)(Vorna::Component& meshFilter, const char* fileName);
    void (*setCapsuleHeight)(Vorna::Component& capsuleCollider, float height);
    // Gives material slot 0 of the renderer the default material.
    void (*setDefaultMaterial)(Vorna::Component& renderer);
};
void SetPrimitiveCallbacks(const PrimitiveCallbacks* callbacks);

// Types 0 to 5; null for others.
GameObject* CreatePrimitive(int32_t type);
