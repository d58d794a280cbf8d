// The managed side of the script-component tests: stand-ins for the parts of the engine
// assembly the component rules read (script bases, engine component classes, the attribute
// helper that answers the requirement and multiplicity attributes of script classes) and test
// scripts. The script host's side of the rules is the behaviour-script module's own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ScriptableObject.h"
#include "ScriptingAPI/Core/VornaException.h"

class GameObject;
class GameBehaviour;

// What the scripts did, in order.
std::vector<std::string>& ScriptNotes();

namespace VornaEngine
{

// Answers from tables the tests fill: class -> the class that allows one occurrence, and
// class -> the classes it requires.
class AttributeHelperEngine : public System::Object
{
    VORNA_CLASS(AttributeHelperEngine, System::Object)
public:
    static System::Type* GetParentTypeDisallowingMultipleInclusion(System::Type* type);
    static Managed::Ref<System::Array> GetRequiredComponents(System::Type* type);
    static inline std::map<const Managed::Class*, const Managed::Class*> s_Single;
    static inline std::map<const Managed::Class*, std::vector<const Managed::Class*>> s_Required;
};
}

namespace GouTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

class Mover : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Mover, VornaEngine::GameBehaviour)
};
class SingleBase : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SingleBase, VornaEngine::GameBehaviour)
};
class SingleDerived : public SingleBase
{
    VORNA_CLASS(SingleDerived, SingleBase)
};
// Requires an engine Rigidbody and a Mover script.
class NeedsBody : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(NeedsBody, VornaEngine::GameBehaviour)
};
// Requires the abstract engine Collider.
class NeedsCollider : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(NeedsCollider, VornaEngine::GameBehaviour)
};
class AbstractScript : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AbstractScript, VornaEngine::GameBehaviour)
};
// Notes its disable and destroy messages; may destroy itself again from OnDestroy.
class Noisy : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Noisy, VornaEngine::GameBehaviour)
public:
    void OnDisable();
    void OnDestroy();
    static inline bool s_DestroyAgain = false;
};
// Holds an engine object in a field and one in a static field.
class Holder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Holder, VornaEngine::GameBehaviour)
public:
    Managed::Ref<VornaEngine::Object> m_Target;
    static inline Managed::Ref<VornaEngine::Object> s_Held;
};
// Destroys its own component from its constructor.
class SelfDestructing : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SelfDestructing, VornaEngine::GameBehaviour)
public:
    void Construct();
};
// A scriptable object: enabled on creation, disabled before it is unloaded.
class Settings : public VornaEngine::ScriptableObject
{
    VORNA_CLASS(Settings, VornaEngine::ScriptableObject)
public:
    void OnEnable();
    void OnDisable();
};
}

// The engine-assembly class of that name, and the test script class of that name.
ScriptingClassPtr EngineClass(const char* name);
ScriptingClassPtr TestScriptClass(const char* name);

// Starts the runtime with a script manager over both assemblies; the manager lists a script
// asset of Mover.
void StartScriptingForTests();
// Lets go of the scripts' statics; the objects left are freed after it.
void StopScriptingForTests();
// After the last engine object is gone (the script manager among them).
void ShutdownScriptingForTests();
