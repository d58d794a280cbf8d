// Threads, the root domain and managed stack traces.
//
// A thread calls managed code only once attached; the main thread is attached by
// InitializeRuntime. Stack traces come from a shadow stack of managed frames: the
// invocation entry pushes one per call, and C++ code of managed methods that wants to
// appear in traces pushes its own with VORNA_MANAGED_FRAME. A frame is a few stores
// on the C++ stack. Frames must not live across a coroutine suspension. A frame may carry a
// source location: VORNA_MANAGED_LOCATION in a managed method's C++ body gives its frame the
// file and line of that marker.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/Domain.h"
#include "Runtime/Utilities/EngineString.h"

namespace System::Threading
{
class Thread;
}

namespace Managed
{
class Method;
struct ManagedFrame;

inline thread_local ManagedFrame* t_TopManagedFrame = nullptr;

struct ManagedFrame
{
    explicit ManagedFrame(const Method& method) noexcept : m_Method(&method), m_Name(nullptr), m_Previous(t_TopManagedFrame)
    {
        t_TopManagedFrame = this;
    }
    ManagedFrame(const Method& method, const char* file, int32_t line) noexcept
        : m_Method(&method), m_Name(nullptr), m_File(file), m_Line(line), m_Previous(t_TopManagedFrame)
    {
        t_TopManagedFrame = this;
    }
    // name: "Namespace.Class:Method (Parameters)", a static text.
    explicit ManagedFrame(const char* name) noexcept : m_Method(nullptr), m_Name(name), m_Previous(t_TopManagedFrame)
    {
        t_TopManagedFrame = this;
    }
    ~ManagedFrame() { t_TopManagedFrame = m_Previous; }
    ManagedFrame(const ManagedFrame&) = delete;
    ManagedFrame& operator=(const ManagedFrame&) = delete;

    const Method* m_Method;
    const char* m_Name;
    // The source location of the frame's marker; null and 0 without one.
    const char* m_File = nullptr;
    int32_t m_Line = 0;
    ManagedFrame* m_Previous;
};

// A source-location marker. When the innermost frame is the method's own (the invocation pushed
// it) the marker gives that frame its location while it lives; a method called directly from
// C++ has no frame yet, so the marker pushes one with the location.
struct ManagedLocation
{
    ManagedLocation(const Method* method, const char* file, int32_t line) noexcept;
    ~ManagedLocation();
    ManagedLocation(const ManagedLocation&) = delete;
    ManagedLocation& operator=(const ManagedLocation&) = delete;

    ManagedFrame* m_Marked = nullptr;
    const char* m_PreviousFile = nullptr;
    int32_t m_PreviousLine = 0;
    std::optional<ManagedFrame> m_Own;
};

// In the body of a managed method of Type registered under methodName.
#define VORNA_MANAGED_LOCATION(Type, methodName)                                                                           \
    static const ::Managed::Method* const VORNA_MANAGED_FRAME_NAME(s_LocationMethod, __LINE__) =                           \
        Type::StaticClass().FindMethod(methodName);                                                                         \
    const ::Managed::ManagedLocation VORNA_MANAGED_FRAME_NAME(s_ManagedLocation, __LINE__)(                                \
        VORNA_MANAGED_FRAME_NAME(s_LocationMethod, __LINE__), __FILE__, __LINE__)

#define VORNA_MANAGED_FRAME(name) ::Managed::ManagedFrame VORNA_MANAGED_FRAME_NAME(s_ManagedFrame, __LINE__)(name)
#define VORNA_MANAGED_FRAME_NAME_INNER(a, b) a##b
#define VORNA_MANAGED_FRAME_NAME(a, b) VORNA_MANAGED_FRAME_NAME_INNER(a, b)

// The current thread's managed frames, innermost first, one per line:
// "Namespace.Class:Method (Parameters)", followed by " [0x00000] in file:line" for a frame with
// a location; empty on a thread that is not attached.
core::string CaptureStackTrace();

struct ManagedStackFrame
{
    // Null for a frame known only by its name.
    const Method* method;
    const char* name;
    const char* file;
    int32_t line;
};
// The same frames as records, innermost first, after skipping the innermost skipFrames.
std::vector<ManagedStackFrame> CaptureStackFrames(int32_t skipFrames);

class Domain;

// Attaching twice returns the same thread object; each attach needs one detach.
System::Threading::Thread* AttachCurrentThread(Domain& domain);
void DetachCurrentThread();
// The current thread's managed thread object, null when not attached.
System::Threading::Thread* GetCurrentManagedThread();
bool IsCurrentThreadAttached();
}

namespace System::Threading
{
class Thread : public System::Object
{
    VORNA_CLASS(Thread, System::Object)
public:
    int32_t GetManagedThreadId() const { return m_ManagedThreadId; }

    int32_t m_ManagedThreadId;
};
}
