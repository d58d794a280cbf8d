#include "Runtime/ScriptSerialization/SerializationCommandListSet.h"

#include <unordered_map>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/ScriptSerialization/ScriptFieldClasses.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
const SerializationKindHandlers& HandlersForCode(TransferKindCode code)
{
    switch (code)
    {
        case kTransferKindBinaryRead: return GetBinaryReadScriptFieldHandlers();
        case kTransferKindBinaryWrite: return GetBinaryWriteScriptFieldHandlers();
        case kTransferKindTypeTreeBuild: return GetTypeTreeBuildScriptFieldHandlers();
        case kTransferKindReferenceRemap: return GetReferenceRemapScriptFieldHandlers();
        default: return GetConvertingReadScriptFieldHandlers();
    }
}

// The kinds a set holds, in build order.
constexpr TransferKindCode kCachedKinds[] = {kTransferKindBinaryRead, kTransferKindBinaryWrite, kTransferKindTypeTreeBuild,
                                             kTransferKindReferenceRemap, kTransferKindConvertingRead};

Mutex s_CacheMutex;
using CacheMap = std::unordered_map<ScriptingClassPtr, SerializationCommandListSetSlot>;
CacheMap* s_Cache = nullptr;
}

SerializationCommandListSet* SerializationCommandListSet::Build(ScriptingClassPtr klass)
{
    const ScriptFieldClasses classes = FindScriptFieldClasses();
    SerializationCommandListSet* set = VORNA_NEW(SerializationCommandListSet, kMemManaged)();
    bool reported = false;
    for (TransferKindCode code : kCachedKinds)
    {
        Slot& slot = set->m_Slots[set->m_Count++];
        slot.code = code;
        slot.list.depthLimitReported = reported;
        SerializationCommandList::Build(slot.list, klass, HandlersForCode(code), classes);
        reported = slot.list.depthLimitReported;
    }
    return set;
}

void SerializationCommandListSet::Free(SerializationCommandListSet* set)
{
    VORNA_DELETE(set, kMemManaged);
}

const SerializationCommandList* SerializationCommandListSet::Find(TransferKindCode code) const
{
    for (int32_t i = 0; i < m_Count; ++i)
        if (m_Slots[i].code == code)
            return &m_Slots[i].list;
    return nullptr;
}

const SerializationCommandList* SerializationCommandListSet::Get(SerializationCommandListSetSlot& slot, ScriptingClassPtr klass,
                                                                 TransferKindCode code)
{
    SerializationCommandListSet* set = slot.load(std::memory_order_acquire);
    if (set == nullptr)
    {
        SerializationCommandListSet* built = Build(klass);
        if (slot.compare_exchange_strong(set, built, std::memory_order_acq_rel, std::memory_order_acquire))
            set = built;
        else
            Free(built);
    }
    return set->Find(code);
}

void SerializationCommandListSet::Release(SerializationCommandListSetSlot& slot)
{
    if (SerializationCommandListSet* set = slot.exchange(nullptr, std::memory_order_acq_rel))
        Free(set);
}

SerializationCommandListSetSlot& GetScriptFieldCommandCacheSlot(ScriptingClassPtr klass)
{
    Mutex::AutoLock lock(s_CacheMutex);
    if (s_Cache == nullptr)
        s_Cache = VORNA_NEW(CacheMap, kMemManaged)();
    // Map nodes never move, so the slot stays valid after the lock is released.
    return (*s_Cache)[klass];
}

const SerializationCommandList* GetScriptFieldCommandList(ScriptingClassPtr klass, TransferKindCode code)
{
    return SerializationCommandListSet::Get(GetScriptFieldCommandCacheSlot(klass), klass, code);
}

void ReleaseScriptFieldCommandCache()
{
    Mutex::AutoLock lock(s_CacheMutex);
    if (s_Cache == nullptr)
        return;
    for (auto& entry : *s_Cache)
        SerializationCommandListSet::Release(entry.second);
    VORNA_DELETE(s_Cache, kMemManaged);
    s_Cache = nullptr;
}
