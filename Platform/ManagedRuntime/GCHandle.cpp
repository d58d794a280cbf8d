/*
 * Maps 32-bit handles to managed objects through one table guarded by a mutex. Each handle names a
 * slot and the generation it was issued under; freeing a slot advances the generation, so the old
 * value no longer matches. Strong and pinned handles own a reference to their target, while weak
 * ones hold a bare pointer that ClearWeakHandlesOf resets. A reference freed during a
 * HeldByHandleForCall on the same thread can pass to that call instead of being dropped.
 */
#include "Platform/ManagedRuntime/GCHandle.h"

#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Threads/Mutex.h"

namespace Managed
{
namespace
{
// value = generation << 24 | index; index 0 is never used, so 0 is invalid.
constexpr uint32_t kIndexMask = 0x00FFFFFF;

struct Entry
{
    System::Object* target = nullptr;
    uint8_t generation = 1;
    uint8_t kind = 0;
    bool used = false;
};

struct HandleTable
{
    Mutex mutex;
    // The vector starts with one entry that is never handed out, which reserves index 0.
    std::vector<Entry> entries = std::vector<Entry>(1);
    std::vector<uint32_t> freeIndices;
};

HandleTable& GetTable()
{
    static HandleTable* s_Table = new HandleTable;
    return *s_Table;
}

// The caller must hold the table's mutex, and the pointer is good only until the table grows.
// Handle 0x02000005 means index 5, generation 2, and is found only while that slot is in use at
// generation 2.
Entry* FindEntry(HandleTable& table, uint32_t handle)
{
    const uint32_t index = handle & kIndexMask;
    if (index == 0 || index >= table.entries.size())
        return nullptr;
    Entry& entry = table.entries[index];
    if (!entry.used || entry.generation != (handle >> 24))
        return nullptr;
    return &entry;
}
}

// A null target is accepted and still takes a slot, so the returned handle is valid and reads
// null.
uint32_t GCHandleNew(System::Object* target, GCHandleKind kind)
{
    if (target != nullptr && kind != kGCHandleWeak)
        target->AddReference();
    if (target != nullptr && kind == kGCHandleWeak)
        target->SetStateBits(kStateHasWeakHandle);
    HandleTable& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    uint32_t index;
    if (!table.freeIndices.empty())
    {
        index = table.freeIndices.back();
        table.freeIndices.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(table.entries.size());
        table.entries.emplace_back();
    }
    Entry& entry = table.entries[index];
    entry.target = target;
    entry.kind = static_cast<uint8_t>(kind);
    entry.used = true;
    return (static_cast<uint32_t>(entry.generation) << 24) | index;
}

System::Object* GCHandleGetTarget(uint32_t handle)
{
    HandleTable& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    Entry* entry = FindEntry(table, handle);
    return entry != nullptr ? entry->target : nullptr;
}

GCHandleKind GCHandleGetKind(uint32_t handle)
{
    HandleTable& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    Entry* entry = FindEntry(table, handle);
    // An invalid or stale handle reports weak, the same answer as a live weak handle.
    return entry != nullptr ? static_cast<GCHandleKind>(entry->kind) : kGCHandleWeak;
}

void GCHandleFree(uint32_t handle)
{
    // The reference is dropped only after the lock is released, since freeing the object can lead
    // back into this table through ClearWeakHandlesOf.
    System::Object* release = nullptr;
    {
        HandleTable& table = GetTable();
        Mutex::AutoLock lock(table.mutex);
        Entry* entry = FindEntry(table, handle);
        if (entry == nullptr)
            return;
        if (entry->kind != kGCHandleWeak)
            release = entry->target;
        entry->target = nullptr;
        entry->used = false;
        // After 255 the generation goes to 1, skipping 0.
        entry->generation = static_cast<uint8_t>(entry->generation == 255 ? 1 : entry->generation + 1);
        table.freeIndices.push_back(handle & kIndexMask);
    }
    if (release != nullptr && !HeldByHandleForCall::TakeFreedReference(release))
        release->RemoveReference();
}

bool HeldByHandleForCall::TakeFreedReference(System::Object* target) noexcept
{
    HeldByHandleForCall* outermost = nullptr;
    // The walk goes from the innermost call outward, so the last match is the outermost one.
    for (HeldByHandleForCall* call = t_InnermostHeldByHandle; call != nullptr; call = call->m_Outer)
        if (call->m_Object == target)
            outermost = call;
    // One reference is enough for the call. If two strong handles are freed during it, the first
    // passes over and the second is removed normally.
    if (outermost == nullptr || outermost->m_OwnsReference)
        return false;
    outermost->m_OwnsReference = true;
    return true;
}

void HeldByHandleForCall::LetGoOfTakenReference() noexcept
{
    m_Object->RemoveReference();
}

void ClearWeakHandlesOf(System::Object* target)
{
    HandleTable& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    // Only the pointer is reset; the slot stays in use until its handle is freed.
    for (Entry& entry : table.entries)
        if (entry.used && entry.kind == kGCHandleWeak && entry.target == target)
            entry.target = nullptr;
}

void ForEachStrongHandleTargetRaw(void (*visit)(System::Object* target, void* context), void* context)
{
    HandleTable& table = GetTable();
    Mutex::AutoLock lock(table.mutex);
    // An object with several strong handles is visited once for each. The visitor runs under the
    // lock and must not create handles, as growing the vector would invalidate this loop.
    for (const Entry& entry : table.entries)
        if (entry.used && entry.kind != kGCHandleWeak && entry.target != nullptr)
            visit(entry.target, context);
}
}
