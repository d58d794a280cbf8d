// Managed classes of the binding tests: the script-component base (a stand-in over the real
// Behaviour until the behaviour-script API is written) and scripts of a test assembly.
#pragma once

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/ScriptableObject.h"
#include "ScriptingAPI/SceneManagement/Scene.h"

namespace System
{
class Array;
class Exception;
}

namespace BindingTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

// What the scripts were told, in order ("OnDisable Kicker", "OnHit Rail 7" …).
std::vector<std::string>& Journal();

class IGrindable : public System::Object
{
    VORNA_CLASS(IGrindable, System::Object)
};

class Ramp : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Ramp, VornaEngine::GameBehaviour)
public:
    void OnDisable();
    void OnDestroy();
    void OnHit(System::Object* value);
};

class Kicker : public Ramp
{
    VORNA_CLASS(Kicker, Ramp)
};

class Rail : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Rail, VornaEngine::GameBehaviour)
public:
    void OnHit(System::Object* value);
};

// A data object; notes its Awake and OnEnable ("Awake Tuning", "OnEnable Tuning").
class Tuning : public VornaEngine::ScriptableObject
{
    VORNA_CLASS(Tuning, VornaEngine::ScriptableObject)
public:
    void Awake();
    void OnEnable();
};

// Scene-event handlers: each notes "<event> <handles and mode>".
class SceneListener : public System::Object
{
    VORNA_CLASS(SceneListener, System::Object)
public:
    static void OnLoaded(VornaEngine::SceneManagement::Scene scene, int32_t mode);
    static void OnUnloaded(VornaEngine::SceneManagement::Scene scene);
    static void OnActiveChanged(VornaEngine::SceneManagement::Scene previous, VornaEngine::SceneManagement::Scene next);
};

// Log handlers of the log-event tests: each writes "<name> <message>" into the heard list.
class LogListener : public System::Object
{
    VORNA_CLASS(LogListener, System::Object)
public:
    static void OnMainThread(System::String* message, System::String* stackTrace, int32_t type);
    static void OnThreaded(System::String* message, System::String* stackTrace, int32_t type);
    static void OnDisplaysUpdated();
    // Locked: threaded handlers hear messages on the thread that logged.
    static std::vector<std::string> Heard();
    static void Clear();
};

// A script's own log output: it records what the logger passes on.
class RecordingLogOutput : public System::Object
{
    VORNA_CLASS(RecordingLogOutput, System::Object)
public:
    void LogFormat(int32_t type, VornaEngine::Object* context, System::String* format, System::Array* arguments);
    void LogException(System::Exception* exception, VornaEngine::Object* context);
    std::vector<std::string> m_Calls;
};
}
