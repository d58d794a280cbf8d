// The opaque handles the scripting facade passes around. Engine code holds these and
// never reaches into the runtime behind them.
#pragma once

#include <cstdint>

namespace System
{
class Object;
class Array;
class String;
class Type;
namespace Threading
{
class Thread;
}
}

namespace Managed
{
class Assembly;
class Class;
class Field;
class Method;
class Domain;
}

using ScriptingObjectPtr = System::Object*;
using ScriptingArrayPtr = System::Array*;
using ScriptingStringPtr = System::String*;
using ScriptingSystemTypePtr = System::Type*;
using ScriptingClassPtr = const Managed::Class*;
// The runtime has one record per class; the type handle is that record.
using ScriptingTypePtr = const Managed::Class*;
using ScriptingMethodPtr = const Managed::Method*;
using ScriptingFieldPtr = const Managed::Field*;
using ScriptingImagePtr = Managed::Assembly*;
using ScriptingDomainPtr = Managed::Domain*;
using ScriptingThreadPtr = System::Threading::Thread*;
using ScriptingExceptionPtr = System::Object*;
using ScriptingGCHandle = uint32_t;
