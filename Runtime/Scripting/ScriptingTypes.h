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

// Managed objects start with two pointer-size words (class, reference count); the first field
// sits after them.
constexpr int32_t kScriptingObjectHeaderSize = 16;

// ECMA-335 element types, as ScriptingTypeGetTypeCode answers them.
enum : int32_t
{
    kScriptingTypeBoolean = 2,
    kScriptingTypeChar = 3,
    kScriptingTypeInt8 = 4,
    kScriptingTypeUInt8 = 5,
    kScriptingTypeInt16 = 6,
    kScriptingTypeUInt16 = 7,
    kScriptingTypeInt32 = 8,
    kScriptingTypeUInt32 = 9,
    kScriptingTypeInt64 = 10,
    kScriptingTypeUInt64 = 11,
    kScriptingTypeFloat = 12,
    kScriptingTypeDouble = 13,
    kScriptingTypeString = 14,
    kScriptingTypeValueType = 17,
    kScriptingTypeClass = 18,
    kScriptingTypeGenericInstance = 21,
    kScriptingTypeObject = 28,
    kScriptingTypeSingleDimensionArray = 29,
};
