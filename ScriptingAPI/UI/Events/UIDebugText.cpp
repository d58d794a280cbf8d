/*
 * Builds the short texts that the framework's debug output is put together from, as UTF-8 engine
 * strings.
 */
#include "ScriptingAPI/UI/Events/UIDebugText.h"

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::UI
{
core::string DescribeObject(VornaEngine::Object* object)
{
    // The engine's own truth test comes first, so GetName is not called on an object that is gone.
    if (!VornaEngine::Object::OperatorBool(object))
        return "Null";
    return System::String::ToUTF8(object->GetName().Get());
}

core::string TextFormOf(System::Object* object)
{
    // The composite format takes its values as an object array, here with one element for {0}.
    Managed::Ref<System::Array> arguments = System::Array::New(System::Object::StaticClass(), 1);
    arguments->SetRef(0, object);
    return System::String::ToUTF8(System::String::Format(System::String::New("{0}").Get(), arguments.Get()).Get());
}

core::string DescribeVector(Vector2 value)
{
    // One decimal each: (1.25, 3) has 3.0 as its second part.
    return FormatString("(%.1f, %.1f)", value.x, value.y);
}

core::string DescribeVector(Vector3 value)
{
    return FormatString("(%.1f, %.1f, %.1f)", value.x, value.y, value.z);
}
}
