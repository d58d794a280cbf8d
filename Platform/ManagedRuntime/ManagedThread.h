// Threads, the root domain and managed stack traces.
//
// A thread calls managed code only once attached; the main thread is attached by
// InitializeRuntime. Stack traces come from a shadow stack of managed frames: the
// invocation entry pushes one per call, and C++ code of managed methods that wants to
// appear in traces pushes its own with VORNA_MANAGED_FRAME. A frame is a few stores
// on the C++ stack. Frames must not live across a coroutine suspension.
#pragma once

#include <cstdint>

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
    ManagedFrame* m_Previous;
};

#define VORNA_MANAGED_FRAME(name) ::Managed::ManagedFrame VORNA_MANAGED_FRAME_NAME(s_ManagedFrame, __LINE__)(name)
#define VORNA_MANAGED_FRAME_NAME_INNER(a, b) a##b
#define VORNA_MANAGED_FRAME_NAME(a, b) VORNA_MANAGED_FRAME_NAME_INNER(a, b)

// The current thread's managed frames, innermost first, one per line; empty on a thread
// that is not attached.
core::string CaptureStackTrace();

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
