// The root of every engine class. Each live object has a process-wide instance ID and is
// reachable through the one ObjectIDMap; its flags word holds the memory label it was
// allocated with, its hide flags, the persistent bit and its ClassID.
#pragma once

#include <cstdint>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/InstanceIDHashMapFwd.h"
#include "Runtime/Core/ObjectDefines.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Memory/MemoryLabels.h"

struct EventEntry;
class Object;
using ObjectIDMap = InstanceIDHashMap<Object*>;
template<typename T>
class dynamic_array;

class Object
{
public:
    static constexpr int32_t kClassID = 0;
    static constexpr const char* kClassName = "Object";
    static RuntimeTypeRecord s_TypeRecord;
    static void StaticRegisterClassID();

    Object(MemoryLabel label, ObjectCreationMode mode);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Virtual operations, in table order.
    virtual ~Object();
    // After the ID has left the map, before the destructor.
    virtual void CleanupBeforeDestroy() {}
    virtual void AwakeFromLoad(AwakeFromLoadMode mode) { (void)mode; }
    virtual void AwakeFromLoadOnLoadingThread() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void SmartReset() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) { (void)name; }
    virtual bool IgnoresDependencyTracking() const { return false; }
    virtual void SetHideFlags(uint32_t flags);
    virtual int64_t GetRuntimeMemorySize() const { return 0; }
    virtual int32_t GetClassID() const { return kClassID; }
    // A non-null wrapper gets a GC handle; null releases the cached wrapper.
    virtual void SetCachedScriptingObject(void* wrapper);
    virtual bool HasPerInstanceLayout() const { return false; }
    virtual void TransferWrite(BinaryWriteTransfer& transfer);
    virtual void TransferRead(BinaryReadTransfer& transfer);
    virtual void TransferRemapReferences(ReferenceRemapTransfer& transfer);
    virtual void TransferGenerateTypeTree(TypeTreeBuildTransfer& transfer);
    virtual void TransferReadSwapped(SwappedBinaryReadTransfer& transfer);
    virtual void TransferSafeRead(ConvertingReadTransfer& transfer);
    virtual void ReservedHook() {}

    // Object's own field list is empty.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        (void)transfer;
    }

    int32_t GetInstanceID() const { return m_InstanceID; }
    uint32_t GetHideFlags() const { return (m_Flags >> kHideFlagsShift) & 0x3F; }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    static void SetIsPersistent(Object& object, bool persistent);
    static MemoryLabel GetMemoryLabel(const Object& object) { return static_cast<MemoryLabel>(object.m_Flags & kLabelMask); }
    MemoryLabel GetMemoryLabel() const { return GetMemoryLabel(*this); }
    // The ClassID stored in the flags word at registration.
    int32_t GetStoredClassID() const { return static_cast<int32_t>(m_Flags >> kClassIDShift); }
    bool IsDerivedFromClassID(int32_t baseClassID) const { return IsDerivedFrom(GetStoredClassID(), baseClassID); }
    static const char* GetClassName(const Object& object) { return GetClassNameByID(object.GetStoredClassID()); }
    const char* GetClassName() const { return GetClassName(*this); }
    static int32_t GetInstanceIDOffset();

    EventEntry*& GetEventListHead() { return m_EventList; }
    uintptr_t GetScriptingGCHandle() const { return m_GCHandle; }
    void* GetCachedScriptingObject() const { return m_CachedScriptingObject; }

    // Creation and registration.
    static Object* Produce(int32_t classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode);
    static void AllocateInstanceID(Object& object);
    static int32_t NewRuntimeInstanceID();
    static void StoreClassIDInFlags(Object& object);
    // The caller holds the object mutex; an ID already in the map keeps its entry.
    static void InsertIntoIDMap(Object& object);
    // The same for a caller that holds the object's instance ID, without reading the object.
    static void InsertIntoIDMap(int32_t instanceID, Object& object);
    static void InsertIntoIDMapLocked(Object& object);
    static void StoreClassIDAndInsert(Object& object);
    // The caller holds the object mutex and is about to insert `count` objects.
    static void ReserveIDMapLocked(size_t count);
    // Starts fetching the ID's map bucket, for a batch that reaches it a few steps later (under
    // the object mutex, or on the main thread as IDToPointer).
    static void PrefetchIDMapEntry(int32_t instanceID);
    // Used by the persistent manager for objects produced with a known ID.
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }

    // Lookup. IDToPointer reads the map only (main thread, no lock, no load).
    static Object* IDToPointer(int32_t instanceID);
    // IDs <= 0 give null; others are read by the persistent storage when there is one.
    static Object* LoadFromPersistentStorage(int32_t instanceID);
    enum : uint32_t
    {
        kIDToPointerThreadSafe = 1,
    };
    static Object* IDToPointerLocked(int32_t instanceID, uint32_t options);
    static void FindObjectsOfType(int32_t classID, dynamic_array<Object*>& out, bool sortByInstanceID);
    static void FindAllDerivedObjectIDs(int32_t classID, dynamic_array<int32_t>& out, bool sortByInstanceID);
    static const ObjectIDMap& GetIDMap();
    // Grows each time an object leaves the ID map: a holder of IDs with their pointers, checked
    // once against the map, need not check again while the count stays the same.
    static uint64_t GetIDMapRemovalCount();

    // Destruction. Delete expects the object mutex to be held; null does nothing.
    static void UnregisterInstance(Object& object);
    static void Delete(Object* object);
    static void DeleteLocked(Object* object);
    // Destructor and free with the object's label, without unregistering.
    static void FreeMemory(Object* object);

private:
    enum : uint32_t
    {
        kLabelMask = 0xFFF,
        kHideFlagsShift = 14,
        kHideFlagsMask = 0x3Fu << 14,
        kPersistentBit = 1u << 20,
        kClassIDShift = 21,
    };

    int32_t m_InstanceID;
    uint32_t m_Flags;
    EventEntry* m_EventList;
    uintptr_t m_GCHandle;
    void* m_CachedScriptingObject;
};

// EditorExtension (ClassID 18) adds nothing to Object; most engine classes derive from it.
class EditorExtension : public Object
{
    DECLARE_OBJECT_CLASS(EditorExtension, Object, 18)
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
};

Object* LoadObjectOrQueueForThread(int32_t instanceID, bool onLoadingThread);
bool IsInstanceIDLoadedOrStored(int32_t instanceID);
// Every ID of the array that the map holds becomes 0.
void ClearLoadedInstanceIDs(int32_t* instanceIDs, int32_t count);
void DestroySingleObject(Object* object);
void DestroyObjectByID(int32_t instanceID);

void SetImmediateDestroyDisallowed(int32_t value);
int32_t IsImmediateDestroyDisallowed();
bool IsWorldPlaying();

void LockObjectMutex();
void UnlockObjectMutex();

// What the object model asks of the persistent manager, which installs itself here.
class PersistentObjectStorage
{
public:
    virtual Object* ReadObject(int32_t instanceID) = 0;
    virtual Object* LoadObjectThreaded(int32_t instanceID) = 0;
    virtual Object* GetFromActivationQueue(int32_t instanceID) = 0;
    virtual void MakeObjectUnpersistent(int32_t instanceID, bool destroying) = 0;
    virtual bool IsInstanceIDStoredInFile(int32_t instanceID) = 0;

protected:
    ~PersistentObjectStorage() = default;
};
void SetPersistentObjectStorage(PersistentObjectStorage* storage);
PersistentObjectStorage* GetPersistentObjectStorage();

// What the object model asks of the scripting facade for cached wrappers; the facade installs them.
struct ScriptingWrapperCallbacks
{
    uintptr_t (*gcHandleNew)(void* wrapper);
    void (*gcHandleFree)(uintptr_t handle);
    void (*setCachedPtrInScriptingObject)(void* wrapper, Object* native);
};
void SetScriptingWrapperCallbacks(const ScriptingWrapperCallbacks* callbacks);
