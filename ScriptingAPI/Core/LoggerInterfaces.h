// The two interfaces of script logging. VornaEngine.ILogOutput receives what survives the
// logger's filter (LogFormat, then LogException, in slot order); VornaEngine.IMessageLogger is
// what code logs through (LogOfType, then LogOfTypeWithContext). Interfaces are metadata: a class
// implements them in its registration block, and the calls below dispatch through that metadata,
// so a script's own output class works as well as the engine's.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
class Exception;
class String;
}

namespace VornaEngine
{
class Object;

// VornaEngine.LogType: lower is more severe; an exception always passes a type filter.
struct LogTypeCode
{
    static constexpr int32_t kError = 0;
    static constexpr int32_t kAssert = 1;
    static constexpr int32_t kWarning = 2;
    static constexpr int32_t kLog = 3;
    static constexpr int32_t kException = 4;
};

class ILogOutput : public System::Object
{
    VORNA_CLASS(ILogOutput, System::Object)
public:
    // A null output raises NullReferenceException, one that is not an ILogOutput InvalidCastException.
    static void CallLogFormat(System::Object* output, int32_t type, VornaEngine::Object* context, System::String* format,
                              System::Array* arguments);
    static void CallLogException(System::Object* output, System::Exception* exception, VornaEngine::Object* context);
};

class IMessageLogger : public System::Object
{
    VORNA_CLASS(IMessageLogger, System::Object)
};
}
