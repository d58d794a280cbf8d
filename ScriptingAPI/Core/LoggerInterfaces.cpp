/*
 * Lets native code call a managed log output through its interface, and registers the two logging
 * interfaces. Both calls go through LogOutputMethod, which checks the target and finds the method
 * by name; they then pack their arguments into a pointer array and invoke it.
 */
#include "ScriptingAPI/Core/LoggerInterfaces.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace
{
const Managed::Method& LogOutputMethod(System::Object* output, const char* name)
{
    // Comes first because the class test below already reads the object.
    if (output == nullptr)
        Managed::ThrowNullReference();
    if (!output->GetClass().IsSubclassOf(ILogOutput::StaticClass()))
        Managed::ThrowInvalidCast(output->GetClass(), ILogOutput::StaticClass());
    // The lookup result is dereferenced at once, so the name must be one of the methods registered
    // for ILogOutput below.
    return *ILogOutput::StaticClass().FindMethod(name);
}
}

void ILogOutput::CallLogFormat(System::Object* output, int32_t type, VornaEngine::Object* context, System::String* format,
                               System::Array* arguments)
{
    const Managed::Method& method = LogOutputMethod(output, "LogFormat");
    // The integer is passed by address and the references as the pointers themselves. The order
    // must follow the parameter list registered for LogFormat.
    void* parameters[] = {&type, context, format, arguments};
    // The method returns void, so the invocation result is held only to be dropped.
    Managed::Ref<System::Object> ignored(Managed::InvokeOrThrow(method, output, parameters));
}

void ILogOutput::CallLogException(System::Object* output, System::Exception* exception, VornaEngine::Object* context)
{
    const Managed::Method& method = LogOutputMethod(output, "LogException");
    void* parameters[] = {exception, context};
    Managed::Ref<System::Object> ignored(Managed::InvokeOrThrow(method, output, parameters));
}
}

VORNA_CLASS_BEGIN(VornaEngine::ILogOutput, "VornaEngine", "ILogOutput", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassInterface | Managed::kClassAbstract)
    c.AbstractMethod<void(int32_t, VornaEngine::Object*, System::String*, System::Array*)>("LogFormat");
    // This parameter order is the one CallLogException packs: the exception, then the context.
    c.AbstractMethod<void(System::Exception*, VornaEngine::Object*)>("LogException");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::IMessageLogger, "VornaEngine", "IMessageLogger", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassInterface | Managed::kClassAbstract)
    c.AbstractMethod<void(int32_t, System::Object*)>("LogOfType");
    // Has a name of its own instead of overloading LogOfType, so a lookup by name alone stays
    // unambiguous.
    c.AbstractMethod<void(int32_t, System::Object*, VornaEngine::Object*)>("LogOfTypeWithContext");
VORNA_CLASS_END
