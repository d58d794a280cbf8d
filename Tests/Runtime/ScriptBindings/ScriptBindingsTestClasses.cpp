/*
 * Script classes that the binding tests drive through the engine, turning the calls they receive
 * into lines of text. Component, data-object and scene handlers append to the one list behind
 * Journal, log handlers append to a second list guarded by a mutex, and the log output fills a
 * list in its own instance. The class blocks at the end register the types and their methods in
 * the test assembly, so that they can be found by name. Both shared lists outlive a single test,
 * so entries stay until someone clears them: Journal through the reference it returns, the heard
 * list through Clear.
 */
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"

#include <mutex>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/LoggerInterfaces.h"

namespace BindingTests
{
VORNA_ASSEMBLY(TestAssembly, "ScriptBindingsTests.dll")

std::vector<std::string>& Journal()
{
    // Built at the first call, so it is ready however early a caller comes. Callers get the list
    // itself and may clear it.
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

namespace
{
// Only a string value is added: "OnHit" on an object named Rail with the string "7" gives "OnHit
// Rail 7", while null or a boxed number gives "OnHit Rail".
std::string NameAndValue(VornaEngine::Object& script, const char* message, System::Object* value)
{
    std::string entry = std::string(message) + " " + script.GetName()->ToUTF8();
    if (System::String* text = Managed::As<System::String>(value))
        entry += " " + text->ToUTF8();
    return entry;
}
}

void Ramp::OnDisable()
{
    // The name is the object's, not the class's, so an entry from a derived Kicker is told apart
    // only by what its object is called.
    Journal().push_back(NameAndValue(*this, "OnDisable", nullptr));
}

void Ramp::OnDestroy()
{
    Journal().push_back(NameAndValue(*this, "OnDestroy", nullptr));
}

void Ramp::OnHit(System::Object* value)
{
    Journal().push_back(NameAndValue(*this, "OnHit", value));
}

void Rail::OnHit(System::Object* value)
{
    Journal().push_back(NameAndValue(*this, "OnHit", value));
}

void SceneListener::OnLoaded(VornaEngine::SceneManagement::Scene scene, int32_t mode)
{
    Journal().push_back("loaded " + std::to_string(scene.m_Handle) + " " + std::to_string(mode));
}

void SceneListener::OnUnloaded(VornaEngine::SceneManagement::Scene scene)
{
    Journal().push_back("unloaded " + std::to_string(scene.m_Handle));
}

void SceneListener::OnActiveChanged(VornaEngine::SceneManagement::Scene previous, VornaEngine::SceneManagement::Scene next)
{
    // The scene being left comes first: going from handle 3 to handle 5 gives "active 3 5".
    Journal().push_back("active " + std::to_string(previous.m_Handle) + " " + std::to_string(next.m_Handle));
}

void Tuning::Awake()
{
    Journal().push_back("Awake Tuning");
}

void Tuning::OnEnable()
{
    Journal().push_back("OnEnable Tuning");
}
}

using namespace Managed;

namespace BindingTests
{
namespace
{
// Held for every access to s_LogListenerHeard. It is not recursive, so code that holds it must not
// call Heard or Clear.
std::mutex s_LogListenerLock;
std::vector<std::string> s_LogListenerHeard;

void LogListenerHear(const char* who, System::String* message)
{
    const std::lock_guard<std::mutex> lock(s_LogListenerLock);
    s_LogListenerHeard.push_back(std::string(who) + " " + System::String::ToUTF8(message).c_str());
}
}

void LogListener::OnMainThread(System::String* message, System::String*, int32_t)
{
    LogListenerHear("main", message);
}

void LogListener::OnThreaded(System::String* message, System::String*, int32_t)
{
    LogListenerHear("threaded", message);
}

void LogListener::OnDisplaysUpdated()
{
    const std::lock_guard<std::mutex> lock(s_LogListenerLock);
    s_LogListenerHeard.push_back("displays updated");
}

std::vector<std::string> LogListener::Heard()
{
    const std::lock_guard<std::mutex> lock(s_LogListenerLock);
    // The copy is made before the lock is released, so the caller can read it while other threads
    // go on logging.
    return s_LogListenerHeard;
}

void LogListener::Clear()
{
    const std::lock_guard<std::mutex> lock(s_LogListenerLock);
    s_LogListenerHeard.clear();
}

void RecordingLogOutput::LogFormat(int32_t type, VornaEngine::Object*, System::String* format, System::Array* arguments)
{
    // The arguments are put in here, so the entry holds the finished text: type 0, "{0}!" and "hi"
    // give "format 0 hi!". The context object is not recorded.
    m_Calls.push_back("format " + std::to_string(type) + " " + System::String::Format(format, arguments)->ToUTF8().c_str());
}

void RecordingLogOutput::LogException(System::Exception* exception, VornaEngine::Object*)
{
    m_Calls.push_back(std::string("exception ") + System::String::ToUTF8(exception->GetMessage().Get()).c_str());
}
}

VORNA_CLASS_BEGIN(BindingTests::IGrindable, "BindingTests", "IGrindable", BindingTests::TestAssembly,
                  kClassPublic | kClassInterface | kClassAbstract)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(BindingTests::Ramp, "BindingTests", "Ramp", BindingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(OnHit);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(BindingTests::Kicker, "BindingTests", "Kicker", BindingTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
VORNA_CLASS_BEGIN(BindingTests::Rail, "BindingTests", "Rail", BindingTests::TestAssembly, kClassPublic)
    VORNA_IMPLEMENTS(BindingTests::IGrindable);
    VORNA_METHOD(OnHit);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BindingTests::SceneListener, "BindingTests", "SceneListener", BindingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(OnLoaded);
    VORNA_METHOD(OnUnloaded);
    VORNA_METHOD(OnActiveChanged);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BindingTests::Tuning, "BindingTests", "Tuning", BindingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnEnable);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BindingTests::LogListener, "BindingTests", "LogListener", BindingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(OnMainThread);
    VORNA_METHOD(OnThreaded);
    VORNA_METHOD(OnDisplaysUpdated);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BindingTests::RecordingLogOutput, "BindingTests", "RecordingLogOutput", BindingTests::TestAssembly, kClassPublic)
    VORNA_IMPLEMENTS(VornaEngine::ILogOutput);
    // Interface methods are implemented by virtual methods in the managed model, so both carry the
    // mark that the plain handlers above go without.
    VORNA_METHOD(LogFormat).Virtual();
    VORNA_METHOD(LogException).Virtual();
VORNA_CLASS_END
