/*
 * Turns a format and its arguments into text with the base library's formatter. FormatBoxed serves
 * native callers: it packs boxed values into a managed array and calls FormatString, the one
 * method registered for the managed side.
 */
#include "ScriptingAPI/Core/FormatHelper.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
Managed::Ref<System::String> FormatHelper::FormatString(System::String* format, System::Array* arguments)
{
    return System::String::Format(format, arguments);
}

Managed::Ref<System::String> FormatHelper::FormatBoxed(const char* format, std::initializer_list<Managed::Ref<System::Object>> arguments)
{
    Managed::Ref<System::Array> array = System::Array::New(System::Object::StaticClass(), static_cast<int64_t>(arguments.size()));
    int32_t index = 0;
    // List order sets the placeholder numbers: the first argument fills {0}, the second {1}.
    for (const Managed::Ref<System::Object>& argument : arguments)
        array->SetRef(index++, argument.Get());
    return FormatString(System::String::New(format).Get(), array.Get());
}
}

VORNA_CLASS_BEGIN(VornaEngine::FormatHelper, "VornaEngine", "FormatHelper", VornaEngine::GetEngineAssembly,
                  Managed::kClassSealed | Managed::kClassAbstract)
    VORNA_METHOD(FormatString);
VORNA_CLASS_END
