// VornaEngine.StackTraceUtility: the managed side of the engine's stack traces. It formats the
// runtime's frames as "Namespace.Class:Method(Parameters) (at file:line)" lines, builds the
// message and trace of an exception with its inner exceptions, and cleans raw traces for the
// console: the runtime prints a frame with a location as "Namespace.Class:Method (Parameters)
// [0x00000] in file:line", and post-processing turns that into the formatted line.
#pragma once

#include <vector>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/ManagedThread.h"
#include "Runtime/Utilities/EngineString.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class StackTraceUtility : public System::Object
{
    VORNA_CLASS(StackTraceUtility, System::Object)
public:
    // The engine sets it once, before its first post-processing.
    static void SetProjectFolder(System::String* folder);
    // The calling thread's managed frames, without this call's own.
    static Managed::Ref<System::String> ExtractStackTrace();
    static core::string FormatStackTrace(const std::vector<Managed::ManagedStackFrame>& frames);
    // A string that starts with a runtime or engine-internal frame (else InvalidCastException).
    static bool IsSystemFrameLine(System::Object* line);
    // message: the innermost exception's line; stack: its trace, each enclosing exception's trace
    // after a rethrow line, then the current thread's frames. A null or non-exception argument
    // raises ArgumentException.
    static void ExtractStringFromExceptionInternal(System::Object* exception, Managed::Ref<System::String>& message,
                                                   Managed::Ref<System::String>& stack);
    // Null gives ""; stripping also drops engine-internal frames.
    static Managed::Ref<System::String> PostprocessStacktrace(System::String* text, bool strip);

    static Managed::Ref<System::String> s_ProjectFolder;
};
}
