// The game's texts built from values: a format with one argument ("{0}") and a float as the base
// library prints it.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class Object;
class String;
}

namespace gametext
{
Managed::Ref<System::String> FormatWith(const System::String* format, System::Object* value);
Managed::Ref<System::String> FloatText(float value);
}
