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

// Runtime side: clears the weak handles of an object that is being freed, and counts
// strong references held by handles for the liveness pass.
void ClearWeakHandlesOf(System::Object* target);
void ForEachStrongHandleTargetRaw(void (*visit)(System::Object* target, void* context), void* context);
}
