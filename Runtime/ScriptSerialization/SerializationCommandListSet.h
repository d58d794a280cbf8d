// The per-class cache of command lists: one list for each cached transfer kind, built
// together on first use and published with one compare-and-swap. A published set never
// changes. The swapped read is never cached.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/ScriptSerialization/SerializationCommandList.h"

class SerializationCommandListSet;
// Where a class's set hangs: null until the first transfer of an object of the class.
using SerializationCommandListSetSlot = std::atomic<SerializationCommandListSet*>;

class SerializationCommandListSet
{
public:
    enum { kMaxSlots = 9 };

    // The list for the kind, building and publishing the set when the slot is empty; null
    // for a kind the set does not hold (the swapped read).
    static const SerializationCommandList* Get(SerializationCommandListSetSlot& slot, ScriptingClassPtr klass, TransferKindCode code);
    // Frees the set the slot holds and empties the slot.
    static void Release(SerializationCommandListSetSlot& slot);

    const SerializationCommandList* Find(TransferKindCode code) const;

private:
    struct Slot
    {
        TransferKindCode code;
        SerializationCommandList list;
    };

    static SerializationCommandListSet* Build(ScriptingClassPtr klass);
    static void Free(SerializationCommandListSet* set);

    Slot m_Slots[kMaxSlots];
    int32_t m_Count = 0;
};

// The module's own cache, one slot per class, for callers without a script cache of their
// own. Slots live until ReleaseScriptFieldCommandCache.
SerializationCommandListSetSlot& GetScriptFieldCommandCacheSlot(ScriptingClassPtr klass);
// The small API over that cache: the list of the class for the kind, built once.
const SerializationCommandList* GetScriptFieldCommandList(ScriptingClassPtr klass, TransferKindCode code);
// Frees every set of the module's cache (shut-down, tests).
void ReleaseScriptFieldCommandCache();
