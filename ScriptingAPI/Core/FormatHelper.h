// VornaEngine.FormatHelper: the one-line text formatter every value type's text form goes
// through (the base library's composite formatting, no format provider).
#pragma once

#include <initializer_list>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
class String;
}

namespace VornaEngine
{
class FormatHelper : public System::Object
{
    VORNA_CLASS(FormatHelper, System::Object)
public:
    static Managed::Ref<System::String> FormatString(System::String* format, System::Array* arguments);
    // The value types' text forms: a fixed UTF-8 format over already boxed arguments.
    static Managed::Ref<System::String> FormatBoxed(const char* format, std::initializer_list<Managed::Ref<System::Object>> arguments);
};
}
