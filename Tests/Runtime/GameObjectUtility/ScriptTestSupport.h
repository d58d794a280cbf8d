// The managed side of the script-component tests: test scripts whose component attributes (the
// requirement and multiplicity attributes the engine's attribute helper reads) drive the add
// rules. The script host's side of the rules is the behaviour-script module's own.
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
// One requirement attribute with only its first type, on a direct subclass of GameBehaviour.
class NeedsOnlyABody : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(NeedsOnlyABody, VornaEngine::GameBehaviour)
};
// The same attribute one level further down, below a script class.
class MoverNeedingABody : public Mover
{
    VORNA_CLASS(MoverNeedingABody, Mover)
};
// Marked as an editor script by its base.
class EditorTool : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(EditorTool, VornaEngine::GameBehaviour)
};
class DerivedEditorTool : public EditorTool
{
    VORNA_CLASS(DerivedEditorTool, EditorTool)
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
