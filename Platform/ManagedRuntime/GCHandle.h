// GC handles: 32-bit values by which the engine holds managed objects. Strong and
// pinned handles keep their target alive (objects never move, so pinned is strong);
// weak handles read null once the target is freed. 0 and stale values are invalid:
// freeing one is ignored and its target is null.
#pragma once

#include <cstdint>

namespace System
{
class Object;
}

namespace Managed
{
enum GCHandleKind : uint32_t
{
    kGCHandleWeak = 0,
    kGCHandleStrong = 1,
    kGCHandlePinned = 2,
};

uint32_t GCHandleNew(System::Object* target, GCHandleKind kind);
System::Object* GCHandleGetTarget(uint32_t handle);
void GCHandleFree(uint32_t handle);
GCHandleKind GCHandleGetKind(uint32_t handle);

// A call on an object that a strong handle holds, made without a count of its own (the engine's
// per-frame script messages on a component's script instance). Should a strong handle of the
// target be freed on this thread before the call ends, that handle's reference passes to the
// outermost such call on the target, which lets go of it as it ends: the target lives exactly
// as long as under a counted call. The caller makes sure a strong handle holds the target when
// the call starts.
struct HeldByHandleForCall
{
    explicit HeldByHandleForCall(System::Object* object) noexcept;
    ~HeldByHandleForCall()
    {
        t_InnermostHeldByHandle = m_Outer;
        if (m_OwnsReference)
            LetGoOfTakenReference();
    }
    HeldByHandleForCall(const HeldByHandleForCall&) = delete;
    HeldByHandleForCall& operator=(const HeldByHandleForCall&) = delete;

    System::Object* const m_Object;
    HeldByHandleForCall* const m_Outer;
    // A freed handle's reference, taken over for the call.
    bool m_OwnsReference = false;

    // GCHandleFree's side: true when such a call on target runs on this thread and has taken
    // over the freed handle's reference (the outermost one, which ends last). Once one has, it
    // keeps the target alive, and further handles let go as usual.
    static bool TakeFreedReference(System::Object* target) noexcept;

private:
    void LetGoOfTakenReference() noexcept;
    static inline thread_local HeldByHandleForCall* t_InnermostHeldByHandle = nullptr;
};

inline HeldByHandleForCall::HeldByHandleForCall(System::Object* object) noexcept
    : m_Object(object), m_Outer(t_InnermostHeldByHandle)
{
    t_InnermostHeldByHandle = this;
}

// Runtime side: clears the weak handles of an object that is being freed, and counts
// strong references held by handles for the liveness pass.
void ClearWeakHandlesOf(System::Object* target);
void ForEachStrongHandleTargetRaw(void (*visit)(System::Object* target, void* context), void* context);
}
