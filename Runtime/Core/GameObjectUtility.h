// Putting components on game objects with the engine's requirement, conflict and multiplicity
// rules, creating game objects with components, and the built-in primitives.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class GameObject;
class Object;
struct BuiltinMessage;
struct MessageData;
namespace Vorna
{
class Component;
}
// A managed class, as the scripting facade hands it out (ScriptingClassPtr).
namespace Managed
{
class Class;
}
using ScriptClassPtr = const Managed::Class*;

// What the component rules ask about script components (class 114) and their managed classes.
// The script host installs it; without it a script component has no script class, and the
// script checks of adding a component pass.
struct ScriptComponentRules
{
    // The class of the component's script; null without one.
    ScriptClassPtr (*getScriptClass)(const Vorna::Component& scriptComponent);
    // klass is base or derives from it.
    bool (*isClassOrSubclassOf)(ScriptClassPtr klass, ScriptClassPtr base);
    const char* (*getClassName)(ScriptClassPtr klass);
    const char* (*getClassNamespace)(ScriptClassPtr klass);
    // The script class of that name as the script manager finds it, or null.
    ScriptClassPtr (*findScriptClassByName)(const char* name);
    // The instance ID of the stored script object of the class, 0 when there is none.
    int32_t (*findScriptObject)(ScriptClassPtr klass);
    // 0 when the script (object, or class without one) can be a component, else its negative
    // status (-1 not compiled, -3 file name mismatch, -4 abstract, -5 interface, -6 generic,
    // others not derived from the script-component base); editorScript receives the flag.
    int32_t (*testScript)(int32_t scriptInstanceID, ScriptClassPtr klass, bool* editorScript);
    // The class of which a game object may carry one (the class or a base of it), or null.
    ScriptClassPtr (*getParentTypeDisallowingMultiple)(ScriptClassPtr klass);
    // The classes the script class declares it requires, in declaration order.
    void (*getRequiredClasses)(ScriptClassPtr klass, dynamic_array<ScriptClassPtr>& out);
    // Gives a new script component its script object, or without one a managed instance of klass.
    void (*bindScript)(Vorna::Component& scriptComponent, int32_t scriptInstanceID, ScriptClassPtr klass);
};
// Null uninstalls.
void SetScriptComponentRules(const ScriptComponentRules* rules);
const ScriptComponentRules* GetScriptComponentRules();

// The script class of a script component, or null (also without installed rules).
ScriptClassPtr GetScriptClassOfComponent(const Vorna::Component& component);

// Each takes an optional error text that receives the reason of a refusal; without one nothing
// is formatted. Requirements enter before the component that needs them. scriptClass names the
// script of a script component (class 114).
Vorna::Component* AddComponentWithRequirements(GameObject& gameObject, int32_t classID, ScriptClassPtr scriptClass = nullptr,
                                               core::string* error = nullptr);
Vorna::Component* AddComponentByClassID(GameObject& gameObject, int32_t classID, ScriptClassPtr scriptClass = nullptr,
                                        core::string* error = nullptr);
// A leading "VornaEngine." is ignored; a name that is no engine class may name a script class.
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

// "null" for null; otherwise "<name> (<type>)" with a script component's script class (with its
// namespace) or "VornaEngine.<class name>" as the type.
core::string DescribeObjectForLog(const Object* object);

// For class 114 the first script component whose script class is scriptClass or derives from
// it (null without a script class); otherwise the first component derived from the class.
Vorna::Component* FindComponentByClass(const GameObject& gameObject, int32_t classID, ScriptClassPtr scriptClass);

// Sends the message to every game object that is still alive and active in the hierarchy when
// its turn comes (the application pause, focus and quit notices, the level-loaded notice).
void SendMessageToAllObjects(const BuiltinMessage& message, MessageData& data);
