/*
 * Creates, finds and destroys engine objects by instance ID. Produce builds an object through its
 * class's factory, writes the ID and class ID into it and, depending on the mode, enters it in the
 * ID map; lookups read that map and may fall back to persistent storage. Deletion undoes this in a
 * fixed order: events, map entry, cleanup, script wrapper, then memory. The object mutex guards
 * the map and the runtime ID counter, and several functions come in pairs, one taking the mutex
 * and one expecting the caller to hold it. Serialization calls go to per-class function tables.
 */
#include "Runtime/Core/Object.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "Runtime/Core/EventManager.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
enum : size_t
{
    kInitialIDMapEntries = 0x20000,
};

Mutex s_ObjectMutex;
// Moves down by 2 per new object, under the object mutex. The first ID handed out is -12, then
// -14.
int32_t s_RuntimeIDCounter = -10;
ObjectIDMap* s_IDMap = nullptr;
// Grows whenever an entry leaves the map. Code that caches a looked-up pointer can compare counts
// to learn whether a removal happened since.
std::atomic<uint64_t> s_IDMapRemovals{0};
int32_t s_ImmediateDestroyDisallowed = 0;
PersistentObjectStorage* s_PersistentStorage = nullptr;
const ScriptingWrapperCallbacks* s_WrapperCallbacks = nullptr;
// Indexed by class ID; null where a class registered no table of its own.
const ObjectTransferFunctions* s_TransferFunctions[kClassCount] = {};

void InitializeObjectModule(void*)
{
    CreateClassRegistryMaps();
    s_IDMap = VORNA_NEW(ObjectIDMap, kMemBaseObject)(kInitialIDMapEntries);
}

void CleanupObjectModule(void*)
{
    // Reverse order of the setup: the map goes before the class registry.
    VORNA_DELETE(s_IDMap, kMemBaseObject);
    // IDToPointer and the reserve and prefetch calls test for null, so they remain callable after
    // cleanup.
    s_IDMap = nullptr;
    s_IDMapRemovals.fetch_add(1, std::memory_order_relaxed);
    DestroyClassRegistryMaps();
}

InitCleanupPairRegistrar s_ObjectModuleInit(&InitializeObjectModule, &CleanupObjectModule, 0);

void RegisterObjectClass()
{
    RegisterRuntimeType(Object::kClassID, Object::s_TypeRecord, nullptr, Object::kClassName,
                        static_cast<int32_t>(sizeof(Object)), nullptr, true);
}

template<typename Kind, void (*ObjectTransferFunctions::*Field)(Object&, Kind&)>
void DispatchTransfer(Object& object, Kind& transfer)
{
    // The nearest table in the class chain decides. If its entry for this kind of transfer is
    // null, nothing is called; the base class's table is not tried.
    const ObjectTransferFunctions* functions = FindObjectTransferFunctions(object.GetClassID());
    if (functions != nullptr && functions->*Field != nullptr)
        (functions->*Field)(object, transfer);
}
}

RuntimeTypeRecord Object::s_TypeRecord;

void Object::StaticRegisterClassID()
{
    RegisterClassID(kClassID, &RegisterObjectClass, nullptr, nullptr, nullptr);
}

IMPLEMENT_OBJECT_CLASS(EditorExtension, nullptr, nullptr, nullptr)

Object::Object(MemoryLabel label, ObjectCreationMode)
    : m_InstanceID(0), m_Flags(static_cast<uint32_t>(label) & kLabelMask), m_EventList(nullptr), m_GCHandle(0),
      m_CachedScriptingObject(nullptr)
{
}

// Does not remove the map entry or release the wrapper; UnregisterInstance has to run first, as
// Delete does.
Object::~Object() = default;

void Object::SetHideFlags(uint32_t flags)
{
    // Keeps the low six bits of the argument: 0x41 is stored as 0x01. The other bits of the word
    // are preserved.
    m_Flags = (m_Flags & ~static_cast<uint32_t>(kHideFlagsMask)) | ((flags & 0x3F) << kHideFlagsShift);
}

// Changes the flag alone; the persistent storage is not told.
void Object::SetIsPersistent(Object& object, bool persistent)
{
    if (persistent)
        object.m_Flags |= kPersistentBit;
    else
        object.m_Flags &= ~static_cast<uint32_t>(kPersistentBit);
}

int32_t Object::GetInstanceIDOffset()
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // Object is not a standard-layout type, for which compilers warn about offsetof; hence the
    // suppressed warning.
    return static_cast<int32_t>(offsetof(Object, m_InstanceID));
#pragma GCC diagnostic pop
}

void Object::SetCachedScriptingObject(void* wrapper)
{
    if (wrapper != nullptr)
    {
        // Without callbacks the wrapper is still remembered, with 0 as its handle.
        m_GCHandle = s_WrapperCallbacks != nullptr ? s_WrapperCallbacks->gcHandleNew(wrapper) : 0;
        m_CachedScriptingObject = wrapper;
        return;
    }
    if (m_CachedScriptingObject == nullptr)
        return;
    if (s_WrapperCallbacks != nullptr)
    {
        // The wrapper may outlive the object in script code, so its native pointer is cleared, and
        // this happens before the handle is given up.
        s_WrapperCallbacks->setCachedPtrInScriptingObject(m_CachedScriptingObject, nullptr);
        s_WrapperCallbacks->gcHandleFree(m_GCHandle);
    }
    m_GCHandle = 0;
    m_CachedScriptingObject = nullptr;
}

void Object::TransferWrite(BinaryWriteTransfer& transfer)
{
    DispatchTransfer<BinaryWriteTransfer, &ObjectTransferFunctions::write>(*this, transfer);
}
void Object::TransferRead(BinaryReadTransfer& transfer)
{
    DispatchTransfer<BinaryReadTransfer, &ObjectTransferFunctions::read>(*this, transfer);
}
void Object::TransferRemapReferences(ReferenceRemapTransfer& transfer)
{
    DispatchTransfer<ReferenceRemapTransfer, &ObjectTransferFunctions::remapReferences>(*this, transfer);
}
void Object::TransferGenerateTypeTree(TypeTreeBuildTransfer& transfer)
{
    DispatchTransfer<TypeTreeBuildTransfer, &ObjectTransferFunctions::generateTypeTree>(*this, transfer);
}
void Object::TransferReadSwapped(SwappedBinaryReadTransfer& transfer)
{
    DispatchTransfer<SwappedBinaryReadTransfer, &ObjectTransferFunctions::readSwapped>(*this, transfer);
}
void Object::TransferSafeRead(ConvertingReadTransfer& transfer)
{
    DispatchTransfer<ConvertingReadTransfer, &ObjectTransferFunctions::safeRead>(*this, transfer);
}

void RegisterObjectTransferFunctions(int32_t classID, const ObjectTransferFunctions* functions)
{
    // IDs outside the array are ignored. The pointer itself is kept, so the table must live as
    // long as transfers can run.
    if (classID >= 0 && classID < kClassCount)
        s_TransferFunctions[classID] = functions;
}

const ObjectTransferFunctions* FindObjectTransferFunctions(int32_t classID)
{
    // Walks from the class to its bases, so a class without a table uses that of its closest
    // ancestor. An unknown class ID gives no record and ends in null.
    for (const RuntimeTypeRecord* record = FindTypeByClassID(classID); record != nullptr; record = record->base)
    {
        if (const ObjectTransferFunctions* functions = s_TransferFunctions[record->classID])
            return functions;
    }
    return nullptr;
}

// Creation and registration

Object* Object::Produce(int32_t classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const RuntimeTypeRecord* record = FindTypeByClassID(classID);
    // Unknown classes and classes without a factory can't be created.
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;
    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        // Has to precede the insertion, because searches by type read the class ID from the flags
        // word of mapped objects.
        StoreClassIDInFlags(*object);
        // Modes other than these two leave the object out of the map: it has its ID, but
        // IDToPointer won't find it until it is inserted.
        if (mode == kCreateObjectDefault)
            InsertIntoIDMapLocked(*object);
        else if (mode == kCreateObjectCallerHoldsLock)
            InsertIntoIDMap(*object);
    }
    else if (mode == kCreateObjectCallerHoldsLock)
    {
        // The caller already holds the mutex, so the counter and the map are used directly instead
        // of through AllocateInstanceID, which would lock again.
        object->m_InstanceID = NewRuntimeInstanceID();
        StoreClassIDAndInsert(*object);
    }
    else
        AllocateInstanceID(*object);
    return object;
}

void Object::AllocateInstanceID(Object& object)
{
    // One lock covers both the new ID and the insertion.
    Mutex::AutoLock lock(s_ObjectMutex);
    object.m_InstanceID = NewRuntimeInstanceID();
    StoreClassIDAndInsert(object);
}

// The caller must hold the object mutex, or two threads could get the same ID.
int32_t Object::NewRuntimeInstanceID()
{
    s_RuntimeIDCounter -= 2;
    return s_RuntimeIDCounter;
}

void Object::StoreClassIDInFlags(Object& object)
{
    // Clears everything from kClassIDShift upwards and puts the class ID there; the lower bits,
    // among them the memory label, survive.
    object.m_Flags = (object.m_Flags & ((1u << kClassIDShift) - 1)) | (static_cast<uint32_t>(object.GetClassID()) << kClassIDShift);
}

void Object::InsertIntoIDMap(Object& object)
{
    InsertIntoIDMap(object.m_InstanceID, object);
}

// Takes no lock; the caller holds the object mutex.
void Object::InsertIntoIDMap(int32_t instanceID, Object& object)
{
    s_IDMap->Insert(instanceID, &object);
}

void Object::InsertIntoIDMapLocked(Object& object)
{
    Mutex::AutoLock lock(s_ObjectMutex);
    InsertIntoIDMap(object);
}

// Unlike InsertIntoIDMapLocked, this does not take the mutex itself.
void Object::ReserveIDMapLocked(size_t count)
{
    if (s_IDMap != nullptr)
        s_IDMap->Reserve(count);
}

void Object::PrefetchIDMapEntry(int32_t instanceID)
{
    if (s_IDMap != nullptr)
        s_IDMap->Prefetch(instanceID);
}

void Object::StoreClassIDAndInsert(Object& object)
{
    StoreClassIDInFlags(object);
    InsertIntoIDMap(object);
}

// Lookup

Object* Object::IDToPointer(int32_t instanceID)
{
    return s_IDMap != nullptr ? s_IDMap->Find(instanceID) : nullptr;
}

Object* Object::LoadFromPersistentStorage(int32_t instanceID)
{
    // Runtime IDs are negative, so an ID such as -12 never causes a storage read.
    if (instanceID <= 0 || s_PersistentStorage == nullptr)
        return nullptr;
    return s_PersistentStorage->ReadObject(instanceID);
}

Object* LoadObjectOrQueueForThread(int32_t instanceID, bool onLoadingThread)
{
    // Off the loading thread the reference is resolved the usual way; on it, the request goes to
    // the storage's threaded load, and is null without a storage.
    if (!onLoadingThread)
        return PPtrBase::Dereference(instanceID);
    return s_PersistentStorage != nullptr ? s_PersistentStorage->LoadObjectThreaded(instanceID) : nullptr;
}

Object* Object::IDToPointerLocked(int32_t instanceID, uint32_t options)
{
    if ((options & kIDToPointerThreadSafe) == 0)
        return PPtrBase::Dereference(instanceID);
    {
        // The inner block releases the mutex before the storage is asked. An object not in the map
        // may still be waiting in the activation queue.
        Mutex::AutoLock lock(s_ObjectMutex);
        if (Object* object = IDToPointer(instanceID))
            return object;
    }
    return s_PersistentStorage != nullptr ? s_PersistentStorage->GetFromActivationQueue(instanceID) : nullptr;
}

bool IsInstanceIDLoadedOrStored(int32_t instanceID)
{
    if (Object::IDToPointer(instanceID) != nullptr)
        return true;
    return s_PersistentStorage != nullptr && s_PersistentStorage->IsInstanceIDStoredInFile(instanceID);
}

void ClearLoadedInstanceIDs(int32_t* instanceIDs, int32_t count)
{
    // Works in place without closing gaps: with only 7 loaded, {5, 7} becomes {5, 0}.
    for (int32_t i = 0; i < count; ++i)
    {
        if (Object::IDToPointer(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

void Object::FindObjectsOfType(int32_t classID, dynamic_array<Object*>& out, bool sortByInstanceID)
{
    // Results are appended, and only the part from here on is sorted; what the caller already had
    // in the array keeps its place.
    const size_t first = out.size();
    s_IDMap->ForEach([&](int32_t, Object* object) {
        if (IsDerivedFrom(object->GetStoredClassID(), classID))
            out.push_back(object);
    });
    if (sortByInstanceID)
        std::sort(out.begin() + first, out.end(), [](const Object* a, const Object* b) { return a->m_InstanceID < b->m_InstanceID; });
}

void Object::FindAllDerivedObjectIDs(int32_t classID, dynamic_array<int32_t>& out, bool sortByInstanceID)
{
    const size_t first = out.size();
    s_IDMap->ForEach([&](int32_t id, Object* object) {
        if (IsDerivedFrom(object->GetStoredClassID(), classID))
            out.push_back(id);
    });
    if (sortByInstanceID)
        std::sort(out.begin() + first, out.end());
}

const ObjectIDMap& Object::GetIDMap()
{
    // Requires the module to be initialized, as there is no null test.
    return *s_IDMap;
}

uint64_t Object::GetIDMapRemovalCount()
{
    // Relaxed order suffices for a bare count, but reading it does not synchronize any other data.
    return s_IDMapRemovals.load(std::memory_order_relaxed);
}

// Destruction

void Object::UnregisterInstance(Object& object)
{
    // Listeners run first, while the object is whole and can still be found by its ID.
    if (object.m_EventList != nullptr)
    {
        EventManager& events = GetEventManager();
        events.InvokeEvent(object, kObjectEventWillDestroy);
        events.RemoveAllEvents(object);
    }
    s_IDMap->Erase(object.m_InstanceID);
    // Removals hold the object mutex: a plain store, not a locked add, counts them.
    s_IDMapRemovals.store(s_IDMapRemovals.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    object.CleanupBeforeDestroy();
    // Cleared after the erase and the cleanup, since the erase needs the ID as its key.
    object.m_InstanceID = 0;
    if (object.m_CachedScriptingObject != nullptr)
        object.SetCachedScriptingObject(nullptr);
}

void Object::Delete(Object* object)
{
    if (object == nullptr)
        return;
    // The caller must hold the object mutex; DeleteLocked takes it.
    UnregisterInstance(*object);
    FreeMemory(object);
}

void Object::DeleteLocked(Object* object)
{
    if (object == nullptr)
        return;
    Mutex::AutoLock lock(s_ObjectMutex);
    Delete(object);
}

void Object::FreeMemory(Object* object)
{
    if (object == nullptr)
        return;
    // Read before the destructor runs, because the object can't be asked afterwards.
    const MemoryLabel label = GetMemoryLabel(*object);
    object->~Object();
    FreeWithLabel(object, label);
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr)
        return;
    // The storage has to let go while the object still has its ID; deletion sets that to 0.
    if (object->IsPersistent() && s_PersistentStorage != nullptr)
        s_PersistentStorage->MakeObjectUnpersistent(object->GetInstanceID(), true);
    Object::DeleteLocked(object);
}

void DestroyObjectByID(int32_t instanceID)
{
    if (s_PersistentStorage != nullptr)
        s_PersistentStorage->MakeObjectUnpersistent(instanceID, false);
    // If the object isn't loaded, the lookup gives null and DeleteLocked does nothing.
    Object::DeleteLocked(Object::IDToPointer(instanceID));
}

void SetImmediateDestroyDisallowed(int32_t value)
{
    s_ImmediateDestroyDisallowed = value;
}

int32_t IsImmediateDestroyDisallowed()
{
    return s_ImmediateDestroyDisallowed;
}

bool IsWorldPlaying()
{
    return true;
}

// For callers that use kCreateObjectCallerHoldsLock or other functions that don't lock; each call
// needs a matching UnlockObjectMutex.
void LockObjectMutex()
{
    s_ObjectMutex.Lock();
}

void UnlockObjectMutex()
{
    s_ObjectMutex.Unlock();
}

void SetPersistentObjectStorage(PersistentObjectStorage* storage)
{
    // Not owned. Passing null detaches the storage, after which lookups see only what is in the
    // map.
    s_PersistentStorage = storage;
}

PersistentObjectStorage* GetPersistentObjectStorage()
{
    return s_PersistentStorage;
}

void SetScriptingWrapperCallbacks(const ScriptingWrapperCallbacks* callbacks)
{
    // Keeps the pointer, so the callbacks must outlive their use. Wrappers attached before this is
    // set have 0 as their handle.
    s_WrapperCallbacks = callbacks;
}
