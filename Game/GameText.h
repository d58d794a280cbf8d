// The game's texts built from values: a format with one argument ("{0}"), a float as the base
// library prints it and an integer in decimal.
#pragma once

#include <cstdint>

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
Managed::Ref<System::String> IntText(int32_t value);
}
