#include "Game/GameText.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace gametext
{
Managed::Ref<System::String> FormatWith(const System::String* format, System::Object* value)
{
    Managed::Ref<System::Array> args = System::Array::NewOf<System::Object>(1);
    args->SetRef(0, value);
    return System::String::Format(format, args.Get());
}

Managed::Ref<System::String> FloatText(float value)
{
    return FormatWith(System::String::New("{0}").Get(), Managed::Box(value).Get());
}
}
