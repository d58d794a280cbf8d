/*
 * Follows objects from creation through lookup to destruction, and checks the references that name
 * them by instance ID. Producing an object normally enters it in a global ID map, which the
 * pointer types and searches read; objects made in loading-thread mode stay out of it and are
 * found only through the persistent storage interface. Probe classes stand in for listeners,
 * components and that storage, and record each call so that order and arguments can be compared.
 * The map, the event manager and the installed storage are global, so each test has to delete its
 * objects and uninstall its storage before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Runtime/Core/EventManager.h"
#include "Runtime/Core/ImmediatePtr.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Records what a listener saw when it was called: whether the ID was still in the map.
struct ListenerProbe
{
    // Not owned. Probes that share one vector leave a single record of the order in which they
    // were called.
    std::vector<std::string>* calls;
    std::string name;
    // When set, the callback unregisters this probe after recording its own call. It may point to
    // the probe itself.
    ListenerProbe* toRemove = nullptr;
};

// Appends a line such as "first kind 2 mapped". The user data pointer is the probe, so one
// function can serve several registrations, told apart by that pointer.
void ProbeCallback(void* userData, Object* sender, ObjectEventKind kind)
{
    auto* probe = static_cast<ListenerProbe*>(userData);
    const bool inMap = Object::IDToPointer(sender->GetInstanceID()) == sender;
    probe->calls->push_back(probe->name + " kind " + std::to_string(kind) + (inMap ? " mapped" : " unmapped"));
    if (probe->toRemove != nullptr)
        GetEventManager().RemoveEvent(*sender, &ProbeCallback, probe->toRemove);
}

// Has to point to a live vector whenever a CleanupProbe is destroyed, because CleanupBeforeDestroy
// uses it without a null check.
std::vector<std::string>* s_CleanupCalls = nullptr;

// A component that reports whether its ID is still mapped when CleanupBeforeDestroy runs.
class CleanupProbe : public JournalComponent
{
public:
    using JournalComponent::JournalComponent;
    void CleanupBeforeDestroy() override
    {
        s_CleanupCalls->push_back(Object::IDToPointer(GetInstanceID()) == this ? "cleanup mapped" : "cleanup unmapped");
    }
};

// Storage that holds no real data: plain reads fail, 3000 is the one ID answered with the queued
// object, and 1000 is the one ID reported as stored in a file. The vectors show which path a
// lookup took.
class StorageProbe : public PersistentObjectStorage
{
public:
    Object* ReadObject(int32_t instanceID) override
    {
        reads.push_back(instanceID);
        return nullptr;
    }
    Object* LoadObjectThreaded(int32_t instanceID) override
    {
        threadedLoads.push_back(instanceID);
        return instanceID == 3000 ? queued : nullptr;
    }
    Object* GetFromActivationQueue(int32_t instanceID) override { return instanceID == 3000 ? queued : nullptr; }
    void MakeObjectUnpersistent(int32_t instanceID, bool destroying) override
    {
        // The flag is folded into the sign: the ID is kept as it is when destroying and negated
        // otherwise, so 1000 without destroying is recorded as -1000.
        unpersisted.push_back(destroying ? instanceID : -instanceID);
    }
    bool IsInstanceIDStoredInFile(int32_t instanceID) override { return instanceID == 1000; }

    std::vector<int32_t> reads;
    std::vector<int32_t> unpersisted;
    std::vector<int32_t> threadedLoads;
    Object* queued = nullptr;
};
}

TEST(Object, RuntimeInstanceIDsStartAtMinus12AndStepByMinus2)
{
    EXPECT_EQ(FirstProducedInstanceID(), -12);
    Object* a = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object* b = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(b->GetInstanceID(), a->GetInstanceID() - 2);
    // The ID -12 has already been given out by now, so an object made here lies below it. Only the
    // step of 2 between neighbours is exact.
    EXPECT_LT(a->GetInstanceID(), -12);
    EXPECT_EQ(Object::IDToPointer(a->GetInstanceID()), a);
    Object::DeleteLocked(a);
    Object::DeleteLocked(b);
}

TEST(Object, ProduceStoresLabelClassIDAndHonoursTheCreationModes)
{
    // A given ID with the default mode is inserted; with the loading-thread mode it is not.
    Object* inserted = Object::Produce(GameObject::kClassID, 5000, kMemDefault, kCreateObjectDefault);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetInstanceID(), 5000);
    EXPECT_EQ(inserted->GetMemoryLabel(), kMemDefault);
    EXPECT_EQ(inserted->GetStoredClassID(), GameObject::kClassID);
    EXPECT_STREQ(inserted->GetClassName(), "GameObject");
    EXPECT_EQ(Object::IDToPointer(5000), inserted);

    Object* notInserted = Object::Produce(GameObject::kClassID, 5002, kMemBaseObject, kCreateObjectFromLoadingThread);
    ASSERT_NE(notInserted, nullptr);
    EXPECT_EQ(notInserted->GetStoredClassID(), GameObject::kClassID);
    EXPECT_EQ(Object::IDToPointer(5002), nullptr);

    // The caller-holds-lock mode draws a runtime ID and inserts without locking.
    LockObjectMutex();
    Object* locked = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectCallerHoldsLock);
    UnlockObjectMutex();
    EXPECT_LT(locked->GetInstanceID(), 0);
    EXPECT_EQ(Object::IDToPointer(locked->GetInstanceID()), locked);

    Object::DeleteLocked(inserted);
    // This object never entered the map, so its memory is freed directly, while the two mapped
    // ones go through DeleteLocked.
    Object::FreeMemory(notInserted);
    Object::DeleteLocked(locked);
    EXPECT_EQ(Object::IDToPointer(5000), nullptr);
}

TEST(Object, ProduceRefusesUnknownAbstractAndFactorylessClasses)
{
    EXPECT_EQ(Object::Produce(7, 0, kMemBaseObject, kCreateObjectDefault), nullptr);      // not registered
    EXPECT_EQ(Object::Produce(0, 0, kMemBaseObject, kCreateObjectDefault), nullptr);      // Object has no factory
    EXPECT_EQ(Object::Produce(9, 0, kMemBaseObject, kCreateObjectDefault), nullptr);      // abstract GameManager
    EXPECT_EQ(Object::Produce(28, 0, kMemBaseObject, kCreateObjectDefault), nullptr);     // Texture2D: no code here
    // An ID beyond the class count has to be refused as well, not used as an index.
    EXPECT_EQ(Object::Produce(kClassCount + 5, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
}

TEST(Object, FlagsWordKeepsLabelHideFlagsPersistentBitAndClassIDApart)
{
    Object* object = Object::Produce(GameObject::kClassID, 0, kMemDefault, kCreateObjectDefault);
    object->SetHideFlags(0xFF);
    // Only the low six bits fit: 0xFF is stored as 0x3F, and the two upper bits are dropped
    // instead of spilling into the neighbouring fields.
    EXPECT_EQ(object->GetHideFlags(), 0x3Fu);
    Object::SetIsPersistent(*object, true);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetMemoryLabel(), kMemDefault);
    EXPECT_EQ(object->GetStoredClassID(), 1);
    object->SetHideFlags(kHideFlagsDontSave);
    Object::SetIsPersistent(*object, false);
    // Setting hide flags replaces the old value, so 0x3F becomes 4 with nothing left over, and
    // clearing the persistent bit leaves that 4 alone.
    EXPECT_EQ(object->GetHideFlags(), 4u);
    EXPECT_FALSE(object->IsPersistent());
    // The instance ID lies one pointer into the object, which is 8 bytes on a 64-bit platform.
    EXPECT_EQ(Object::GetInstanceIDOffset(), static_cast<int32_t>(sizeof(void*)));
    Object::DeleteLocked(object);
}

TEST(Object, DeletionCallsListenersLatestFirstBeforeUnmappingThenCleansUp)
{
    std::vector<std::string> calls;
    s_CleanupCalls = &calls;
    // The counter runs on across tests, so only the difference from this starting value means
    // anything.
    const uint64_t removalsBefore = Object::GetIDMapRemovalCount();
    // The probe is built by hand instead of through Produce, so it has no ID until
    // AllocateInstanceID gives it one and maps it. The allocation and the constructor get the same
    // label, so the object's stored label matches its memory.
    auto* object = new (AllocateWithLabel(sizeof(CleanupProbe), kMemBaseObject, 16, __FILE__, __LINE__))
        CleanupProbe(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceID(*object);
    // Entering the map is no removal.
    EXPECT_EQ(removalsBefore, Object::GetIDMapRemovalCount());
    // The registrations keep the addresses of these local probes, so the object must be deleted
    // before they go out of scope.
    ListenerProbe first{&calls, "first"};
    ListenerProbe second{&calls, "second"};
    GetEventManager().AddEvent(*object, &ProbeCallback, &first);
    GetEventManager().AddEvent(*object, &ProbeCallback, &second);
    EXPECT_TRUE(GetEventManager().HasEvent(*object, &ProbeCallback, &first));
    // Read now, because the object is gone by the time the ID is looked up again.
    const int32_t id = object->GetInstanceID();

    Object::DeleteLocked(object);
    // Listeners can still find the object by its ID, while the object's own cleanup runs after the
    // ID has left the map.
    EXPECT_EQ(calls, (std::vector<std::string>{"second kind 2 mapped", "first kind 2 mapped", "cleanup unmapped"}));
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    EXPECT_EQ(removalsBefore + 1, Object::GetIDMapRemovalCount());
    // The vector is local to this test, so the static pointer must not outlive it.
    s_CleanupCalls = nullptr;
}

TEST(Object, ListenerRemovedDuringAnInvocationIsNotCalled)
{
    std::vector<std::string> calls;
    Object* object = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ListenerProbe later{&calls, "later"};
    // Added after its target, remover is called before it, so the removal hits an entry the
    // running invocation has yet to reach.
    ListenerProbe remover{&calls, "remover", &later};
    GetEventManager().AddEvent(*object, &ProbeCallback, &later);
    GetEventManager().AddEvent(*object, &ProbeCallback, &remover); // head: called first
    GetEventManager().InvokeEvent(*object, kObjectEventBecameVisible);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover kind 0 mapped"}));
    EXPECT_FALSE(GetEventManager().HasEvent(*object, &ProbeCallback, &later));

    // A listener that removes itself is called once.
    calls.clear();
    ListenerProbe self{&calls, "self"};
    self.toRemove = &self;
    GetEventManager().AddEvent(*object, &ProbeCallback, &self);
    GetEventManager().InvokeEvent(*object, kObjectEventBecameInvisible);
    GetEventManager().InvokeEvent(*object, kObjectEventBecameInvisible);
    // The first invocation calls self, which unregisters itself, and still goes on to remover; the
    // second finds only remover. Its repeated attempt to remove the absent later has no effect.
    EXPECT_EQ(calls, (std::vector<std::string>{"self kind 1 mapped", "remover kind 1 mapped", "remover kind 1 mapped"}));

    GetEventManager().RemoveEvent(*object, &ProbeCallback, &remover);
    GetEventManager().RemoveEvent(*object, &ProbeCallback, &remover); // absent: nothing
    EXPECT_EQ(object->GetEventListHead(), nullptr);
    Object::DeleteLocked(object);
}

TEST(Object, LookupsConsultThePersistentStorageOnlyForPositiveIDs)
{
    StorageProbe storage;
    SetPersistentObjectStorage(&storage);
    EXPECT_EQ(Object::LoadFromPersistentStorage(0), nullptr);
    EXPECT_EQ(Object::LoadFromPersistentStorage(-12), nullptr);
    EXPECT_TRUE(storage.reads.empty());
    EXPECT_EQ(PPtr<GameObject>(42).Get(), nullptr);
    // Zero and the negative ID never reached the storage, so 42 is its first and only read.
    EXPECT_EQ(storage.reads, (std::vector<int32_t>{42}));

    // The locked lookup falls back to objects produced on a loading thread and not yet integrated.
    Object* produced = Object::Produce(GameObject::kClassID, 3000, kMemBaseObject, kCreateObjectFromLoadingThread);
    storage.queued = produced;
    EXPECT_EQ(Object::IDToPointerLocked(3000, Object::kIDToPointerThreadSafe), produced);
    EXPECT_EQ(Object::IDToPointerLocked(3002, Object::kIDToPointerThreadSafe), nullptr);
    Object::FreeMemory(produced);
    storage.reads.clear();

    // No object with ID 1000 is loaded; the storage's claim to have it in a file is enough.
    EXPECT_TRUE(IsInstanceIDLoadedOrStored(1000));
    EXPECT_FALSE(IsInstanceIDLoadedOrStored(1002));

    Object* loaded = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    int32_t ids[3] = {loaded->GetInstanceID(), 1000, 77};
    // Entries that name loaded objects are set to 0 in place, and the unloaded 1000 stays.
    ClearLoadedInstanceIDs(ids, 3);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 1000);

    // Destroying a persistent object drops it from its file first.
    Object::SetIsPersistent(*loaded, true);
    const int32_t id = loaded->GetInstanceID();
    DestroySingleObject(loaded);
    DestroyObjectByID(1000);
    // The loaded object is reported as being destroyed, so its ID keeps its sign. ID 1000 has no
    // loaded object and is reported without the destroying flag, hence -1000.
    EXPECT_EQ(storage.unpersisted, (std::vector<int32_t>{id, -1000}));
    // The storage is a local variable, so the global pointer has to be cleared before it goes out
    // of scope.
    SetPersistentObjectStorage(nullptr);
}

TEST(Object, PPtrAndImmediatePtrResolveInstanceIDs)
{
    GameObject& gameObject = MakeGameObject("pptr");
    PPtr<GameObject> reference(&gameObject);
    EXPECT_EQ(reference.GetInstanceID(), gameObject.GetInstanceID());
    EXPECT_EQ(reference.Get(), &gameObject);
    EXPECT_EQ(PPtr<GameObject>().Get(), nullptr);
    // The declared class is checked: an object of another class reads as missing.
    EXPECT_EQ(PPtr<Vorna::Component>(gameObject.GetInstanceID()).Get(), nullptr);
    EXPECT_EQ(PPtr<Vorna::Component>(gameObject.GetInstanceID()).GetIfLoaded(), nullptr);
    ImmediatePtr<Vorna::Component> wrongClass;
    wrongClass.SetInstanceID(gameObject.GetInstanceID());
    EXPECT_EQ(wrongClass.Get(), nullptr);
    // After the failed lookup the pointer counts as null, although it was given the ID of a live
    // object.
    EXPECT_TRUE(wrongClass.IsNull());

    // An immediate pointer keeps a read ID until first use, then the object.
    ImmediatePtr<GameObject> immediate;
    immediate.SetInstanceID(gameObject.GetInstanceID());
    EXPECT_FALSE(immediate.IsResolved());
    EXPECT_EQ(immediate.GetInstanceID(), gameObject.GetInstanceID());
    EXPECT_EQ(immediate.Get(), &gameObject);
    EXPECT_TRUE(immediate.IsResolved());
    EXPECT_EQ(immediate.GetInstanceID(), gameObject.GetInstanceID());
    ImmediatePtr<GameObject> positive;
    // Only the ID is read back, with no lookup. A large positive value has to survive being held
    // unresolved just as the negative runtime ID above does.
    positive.SetInstanceID(2000000000);
    EXPECT_EQ(positive.GetInstanceID(), 2000000000);

    const int32_t id = gameObject.GetInstanceID();
    DestroyGameObject(gameObject);
    // The reference holds an ID and not an address, so after destruction it reads as null instead
    // of dangling.
    EXPECT_EQ(PPtr<GameObject>(id).Get(), nullptr);
}

TEST(Object, FindObjectsOfTypeFiltersByDerivationAndSortsByInstanceID)
{
    Object* persistent = Object::Produce(GameObject::kClassID, 9000, kMemBaseObject, kCreateObjectDefault);
    GameObject& a = MakeGameObject("a");
    GameObject& b = MakeGameObject("b");

    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(GameObject::kClassID, objects, true);
    // An exact count holds only if earlier tests left no game objects behind. Runtime IDs fall
    // with each object, so b sorts before the older a, and the positive 9000 comes last.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], &b);
    EXPECT_EQ(objects[1], &a);
    EXPECT_EQ(objects[2], persistent);

    dynamic_array<int32_t> ids(kMemTempAlloc);
    // Asking for the base class finds the derived transforms, one for each game object made here;
    // the game objects themselves are no components and stay out.
    Object::FindAllDerivedObjectIDs(Vorna::Component::kClassID, ids, true);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], b.GetTransformComponent()->GetInstanceID());
    EXPECT_LT(ids[0], ids[1]);

    DestroyGameObject(a);
    DestroyGameObject(b);
    Object::DeleteLocked(persistent);
}

TEST(Object, ReferencesReadOnTheLoadingPathAreLoadedOrQueuedAtOnce)
{
    StorageProbe storage;
    SetPersistentObjectStorage(&storage);
    GameObject& gameObject = MakeGameObject("owner");
    Vorna::Component& transform = *gameObject.GetTransformComponent();
    Object* queued = Object::Produce(GameObject::kClassID, 3000, kMemBaseObject, kCreateObjectFromLoadingThread);
    storage.queued = queued;

    // On the load path the queued object is taken at once, without a plain dereference.
    TestTransfer threaded(true, kTransferOnLoadingThread);
    // The transform reads the first name and ComponentPair the second, so each Transfer below asks
    // the storage for one reference.
    threaded.m_References["m_GameObject"] = 3000;
    threaded.m_References["second"] = 3000;
    transform.Transfer(threaded);
    EXPECT_EQ(static_cast<Object*>(transform.GetGameObjectPtr()), queued);
    // A component entry naming that game object (another class) does not take it: the entry
    // waits unresolved, and its first use reports the class and reads as missing.
    ComponentPair pair;
    pair.Transfer(threaded);
    EXPECT_FALSE(pair.component.IsResolved());
    // Both transfers asked the threaded loader, even the one whose result had the wrong class, and
    // neither fell back to a plain read.
    EXPECT_EQ(storage.threadedLoads, (std::vector<int32_t>{3000, 3000}));
    EXPECT_TRUE(storage.reads.empty());

    // An ID the load path does not know waits for first use; so does every ID read elsewhere.
    threaded.m_References["second"] = 3002;
    ComponentPair unknown;
    unknown.Transfer(threaded);
    EXPECT_FALSE(unknown.component.IsResolved());
    // The failed load does not lose the ID, so a later use can still try to resolve it.
    EXPECT_EQ(unknown.component.GetInstanceID(), 3002);
    TestTransfer plain(true);
    plain.m_References["second"] = 3000;
    ComponentPair later;
    later.Transfer(plain);
    EXPECT_FALSE(later.component.IsResolved());
    // The third load is the one for 3002. The plain transfer asked for nothing, although the
    // storage would have answered for 3000.
    EXPECT_EQ(storage.threadedLoads.size(), 3u);

    // Transfer replaced the transform's owner with the queued object. The real owner has to be put
    // back before that object is freed and the game object destroyed, or the transform would keep
    // a pointer to freed memory.
    transform.SetGameObjectInternal(&gameObject);
    Object::FreeMemory(queued);
    SetPersistentObjectStorage(nullptr);
    DestroyGameObject(gameObject);
}
