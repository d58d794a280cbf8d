#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedThread.h"

namespace ScriptingTests
{
VORNA_ASSEMBLY(TestAssembly, "ScriptingTests.dll")

void Broken::Construct()
{
    Managed::Raise<System::InvalidOperationException>("broken");
}

int32_t Caller::CallNative(int32_t value)
{
    static Managed::InternalCall<int32_t(int32_t)> s_Native("ScriptingTests.Caller::Native(System.Int32)");
    return s_Native(value);
}
}

namespace VornaEngine
{
Managed::Ref<System::String> StackTraceUtility::ExtractStackTrace()
{
    if (s_ExtractThrows)
        Managed::Raise<System::InvalidOperationException>("no trace");
    return System::String::New(Managed::CaptureStackTrace());
}

void StackTraceUtility::SetProjectFolder(System::String* folder)
{
    ++s_ProjectFolderCalls;
    s_ProjectFolder = System::String::ToUTF8(folder);
}

Managed::Ref<System::String> StackTraceUtility::PostprocessStacktrace(System::String* trace, bool strip)
{
    if (s_PostprocessThrows)
        Managed::Raise<System::InvalidOperationException>("no postprocess");
    return System::String::New((strip ? "stripped:" : "kept:") + System::String::ToUTF8(trace));
}

void StackTraceUtility::ExtractStringFromExceptionInternal(System::Object* exception, Managed::Ref<System::String>& message,
                                                           Managed::Ref<System::String>& stack)
{
    if (s_ExtractStringThrows)
        Managed::Raise<System::ArgumentException>("no string");
    const System::Exception* thrown = static_cast<const System::Exception*>(exception);
    message = System::String::New(thrown->GetClass().GetFullName() + ": " + System::String::ToUTF8(thrown->GetMessage().Get()));
    stack = System::String::New("at Somewhere ()");
}

void UnhandledExceptionHandler::RegisterUECatcher()
{
    ++s_Registrations;
    static bool s_Installed = false;
    if (s_Installed)
        return;
    s_Installed = true;
    const Managed::Method* handler = StaticClass().FindMethod("HandleUnhandledException", 2);
    Managed::Ref<System::MulticastDelegate> catcher =
        System::MulticastDelegate::Create(System::MulticastDelegate::StaticClass(), nullptr, *handler);
    Managed::GetRootDomain().AddUnhandledExceptionHandler(catcher.Get());
}

void UnhandledExceptionHandler::HandleUnhandledException(System::Object*, System::UnhandledExceptionEventArgs* args)
{
    ++s_Handled;
    s_LastHandled = args->GetExceptionObject();
}
}

using namespace Managed;

VORNA_CLASS_BEGIN(ScriptingTests::IRunner, "ScriptingTests", "IRunner", ScriptingTests::TestAssembly,
                  kClassPublic | kClassInterface | kClassAbstract)
    c.AbstractMethod<int32_t()>("Run");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Walker, "ScriptingTests", "Walker", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_FIELD(m_Constructed).Public();
    VORNA_FIELD(m_Name);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Step);
    VORNA_NAMED_METHOD("Step", StepTwice);
    VORNA_METHOD(Count);
    VORNA_METHOD(Speed).Virtual();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Sprinter, "ScriptingTests", "Sprinter", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_IMPLEMENTS(ScriptingTests::IRunner);
    VORNA_METHOD(Speed).Override();
    VORNA_METHOD(Run);
    VORNA_METHOD(Step);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Broken, "ScriptingTests", "Broken", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Caller, "ScriptingTests", "Caller", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(CallNative);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Exception, "System", "Exception", ScriptingTests::TestAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::StackTraceUtility, "VornaEngine", "StackTraceUtility", VornaEngine::GetEngineAssembly, kClassPublic)
    VORNA_METHOD(ExtractStackTrace);
    VORNA_METHOD(SetProjectFolder);
    VORNA_METHOD(PostprocessStacktrace);
    VORNA_METHOD(ExtractStringFromExceptionInternal);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::UnhandledExceptionHandler, "VornaEngine", "UnhandledExceptionHandler",
                  VornaEngine::GetEngineAssembly, kClassPublic)
    VORNA_METHOD(RegisterUECatcher);
    VORNA_METHOD(HandleUnhandledException);
VORNA_CLASS_END
