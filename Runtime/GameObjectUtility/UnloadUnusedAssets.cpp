/*
 * Runs a mark-and-sweep over the engine objects in one pass on the calling thread. Each object
 * becomes an entry with a packed word; entries that may not be deleted are dropped, roots are
 * marked, and the rest are mapped by instance ID. Marking follows references through
 * MarkObjectByInstanceID, which queues indices that VisitEntry later expands. Objects still
 * unmarked get their disable handlers where they are scripts and are then deleted by ID. All
 * phases share one GarbageCollectorState, whose indices into objects stay valid only because the
 * array is no longer reordered once classification is over.
 */
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"

#include <atomic>
#include <chrono>
#include <vector>

#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/Math/AssetReferenceStorage.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : int32_t
{
    kUnloadGameBehaviourClassID = 114,
    kUnloadAssetBundleClassID = 142,
    kLastRootManagerSlot = 22,
};

// An entry's word holds the class ID in its low 29 bits and three flags above it. A persistent,
// unmarked object of class 28 reads 0x4000001C.
enum : uint32_t
{
    kClassIDMask = 0x1FFFFFFF,
    kMarkedBit = 1u << 29,
    kPersistentBit = 1u << 30,
    kKeepBit = 1u << 31,
    kVisitFlags = 0x2002000,
};

// Classes marked without following their references.
const char* const kLeafClassNames[] = {
    "TagManager", "NetworkManager", "GameScript", "ResourceManager", "PreloadData", "Texture",  "Texture2D",
    "Texture3D",  "Texture2DArray", "Cubemap",    "RenderTexture",   "AssetBundle", "Mesh",
};
// These are written into the leaf table by number without a range check, so each must stay below
// kClassCount.
const int32_t kUnregisteredLeafClassIDs[] = {158, 171};

// Instance ID -> candidate index: open addressing with the instance-ID map's hash, sized once.
class CandidateMap
{
public:
    // The bucket count is a power of two, so the mask can replace a modulo, and at least twice the
    // count, so half the buckets stay empty. A count of 16 gives 32 buckets, a count of 20 gives
    // 64.
    explicit CandidateMap(size_t count)
    {
        size_t buckets = 32;
        while (buckets < count * 2)
            buckets *= 2;
        m_Mask = buckets - 1;
        // The key -1 marks an empty bucket and therefore cannot be stored as an instance ID.
        m_Keys.assign(buckets, -1);
        m_Values.resize(buckets);
    }
    // A key inserted twice keeps the later value. The table never grows, so no more keys may go in
    // than the constructor was told.
    void Insert(int32_t key, int32_t value)
    {
        size_t at = ObjectIDMap::Hash(key) & m_Mask;
        while (m_Keys[at] != -1 && m_Keys[at] != key)
            at = (at + 1) & m_Mask;
        m_Keys[at] = key;
        m_Values[at] = value;
    }
    int32_t Find(int32_t key) const
    {
        // The probe has no bound of its own: it ends at the key or at an empty bucket, which the
        // half-empty table guarantees.
        for (size_t at = ObjectIDMap::Hash(key) & m_Mask;; at = (at + 1) & m_Mask)
        {
            if (m_Keys[at] == key)
                return m_Values[at];
            if (m_Keys[at] == -1)
                return -1;
        }
    }

private:
    size_t m_Mask = 0;
    std::vector<int32_t> m_Keys;
    std::vector<int32_t> m_Values;
};

struct Entry
{
    Object* object;
    uint32_t word;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}

// The state of one unload, living on the stack of UnloadUnusedAssets. roots, markStack and the
// values of idMap are all indices into objects; idMap and liveness are borrowed and set only while
// marking can use them.
struct GarbageCollectorState
{
    std::vector<Entry> objects;
    std::vector<int32_t> roots;
    // Starts as the number of roots and is counted down, serving as the cursor into roots.
    std::atomic<int32_t> rootCount {0};
    std::vector<int32_t> markStack;
    CandidateMap* idMap = nullptr;
    std::vector<uint8_t> leafClass;
    bool scanManagedHeap = false;
    ScriptingLivenessState* liveness = nullptr;
};

namespace
{
bool IsLeafClass(const GarbageCollectorState& state, uint32_t classID)
{
    return classID < state.leafClass.size() && state.leafClass[classID] != 0;
}

// The bit is set before the index is queued, and callers pass only unmarked entries, so an entry
// is queued at most once and reference cycles come to an end. A leaf is marked but never queued.
void MarkEntry(int32_t index, GarbageCollectorState& state, std::vector<int32_t>& stack)
{
    Entry& entry = state.objects[index];
    entry.word |= kMarkedBit;
    if (!IsLeafClass(state, entry.word & kClassIDMask))
        stack.push_back(index);
}

// Marks every reference the field list names; the references stay as they are.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    explicit GenericSlowGarbageCollector(GarbageCollectorState& state) : m_State(state) {}
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        MarkObjectByInstanceID(instanceID, m_State);
        return instanceID;
    }

private:
    GarbageCollectorState& m_State;
};

// Links are followed both up and down, so reaching one transform of a persistent hierarchy keeps
// its parents, its children and, through the game objects, their components.
void MarkTransformLinks(Transform& transform, bool persistent, GarbageCollectorState& state)
{
    if (persistent)
        MarkObjectByInstanceID(transform.GetGameObject().GetInstanceID(), state);
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        MarkObjectByInstanceID(transform.GetChild(i).GetInstanceID(), state);
    if (Transform* parent = transform.GetParent())
        MarkObjectByInstanceID(parent->GetInstanceID(), state);
}

// The engine objects behind the managed wrappers the liveness pass reached.
void MarkReachedWrappers(ScriptingObjectPtr* wrappers, int32_t count, void* userData)
{
    auto& state = *static_cast<GarbageCollectorState*>(userData);
    for (int32_t i = 0; i < count; ++i)
    {
        // A wrapper whose native pointer is null has no engine object left to mark.
        if (auto* native = static_cast<Object*>(GetCachedPtrFromScriptingObject(wrappers[i])))
            MarkObjectByInstanceID(native->GetInstanceID(), state);
    }
}

void MarkFromManagedRoot(ScriptingObjectPtr root, void* userData)
{
    // Valid only between the begin and the end of the liveness pass; VisitScriptComponent checks
    // this before handing the function out.
    ScriptingLivenessFromRoot(static_cast<GarbageCollectorState*>(userData)->liveness, root);
}

// With the managed scan a script component holds its script and what its managed instance and
// its coroutines reach; its serialized fields are that instance's, so nothing else is followed.
bool VisitScriptComponent(GarbageCollectorState& state, Vorna::Component& component, bool persistent)
{
    // Without a liveness pass or a host the answer is false, and VisitEntry follows the
    // component's serialized references like those of other objects.
    const ScriptHostCallbacks* host = GetScriptHostCallbacks();
    if (state.liveness == nullptr || host == nullptr)
        return false;
    if (persistent)
    {
        if (GameObject* gameObject = component.GetGameObjectPtr())
            MarkObjectByInstanceID(gameObject->GetInstanceID(), state);
    }
    // A component without a script object yields ID 0, which the marking ignores.
    MarkObjectByInstanceID(host->getScriptInstanceID(component), state);
    host->forEachManagedRoot(component, &MarkFromManagedRoot, &state);
    return true;
}

void VisitEntry(GarbageCollectorState& state, int32_t index)
{
    const Entry entry = state.objects[index];
    Object& object = *entry.object;
    const bool persistent = (entry.word & kPersistentBit) != 0;
    const int32_t classID = static_cast<int32_t>(entry.word & kClassIDMask);
    if (classID == GameObject::kClassID)
    {
        if (!persistent)
            return;
        GameObject& gameObject = static_cast<GameObject&>(object);
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            MarkObjectByInstanceID(gameObject.GetComponentAtIndex(i).GetInstanceID(), state);
        return;
    }
    if (classID == kTransformClassID)
    {
        MarkTransformLinks(static_cast<Transform&>(object), persistent, state);
        return;
    }
    if (object.IsDerivedFromClassID(kUnloadGameBehaviourClassID) && VisitScriptComponent(state, static_cast<Vorna::Component&>(object), persistent))
        return;
    // The remaining classes list their references themselves: the transfer passes each ID to the
    // collector, which marks it and hands the same ID back.
    GenericSlowGarbageCollector collector(state);
    ReferenceRemapTransfer references(kVisitFlags, false);
    references.SetGenerateIDFunctor(&collector);
    object.TransferRemapReferences(references);
}

// Gives two answers: keep says whether the entry stays a candidate, the result whether it is a
// root. An entry that is not kept is neither marked nor deleted by this unload.
bool IsRootCandidate(Entry& entry, bool& keep)
{
    const int32_t classID = static_cast<int32_t>(entry.word & kClassIDMask);
    const bool persistent = (entry.word & kPersistentBit) != 0;
    const bool flagged = (entry.word & kKeepBit) != 0;
    // Scene components are roots by themselves. The exception is a script component without a game
    // object, a scriptable object, which is a root only with the keep flag and may otherwise be
    // deleted.
    if (IsDerivedFrom(classID, Vorna::Component::kClassID) && !persistent && classID != kTransformClassID)
    {
        keep = true;
        if (classID == kUnloadGameBehaviourClassID && static_cast<Vorna::Component*>(entry.object)->GetGameObjectPtr() == nullptr)
            return flagged;
        return true;
    }
    // Persistent objects, and non-persistent ones that are no scene object, are candidates and
    // become roots only when flagged. Asset bundles are taken out altogether, so this pass never
    // deletes one.
    if (persistent || (classID != GameObject::kClassID && classID != kTransformClassID))
    {
        keep = classID != kUnloadAssetBundleClassID;
        return keep && flagged;
    }
    // What is left are game objects and transforms of scenes. They are not candidates, so an
    // unload leaves the scene hierarchy alone.
    keep = false;
    return false;
}

void BuildLeafClassTable(GarbageCollectorState& state)
{
    state.leafClass.assign(kClassCount, 0);
    for (const char* name : kLeafClassNames)
    {
        const int32_t classID = GetClassIDByName(name);
        // A name the class registry does not know gives no valid ID and is passed over.
        if (classID >= 0 && classID < kClassCount)
            state.leafClass[classID] = 1;
    }
    for (int32_t classID : kUnregisteredLeafClassIDs)
        state.leafClass[classID] = 1;
}
}

// Besides unknown IDs, roots marked during classification also answer -1, since only entries
// unmarked at that time enter the map. Before the map is set and after it is cleared, the call
// does nothing.
int32_t MarkObjectByInstanceID(int32_t instanceID, GarbageCollectorState& state)
{
    if (instanceID == 0 || state.idMap == nullptr)
        return -1;
    const int32_t index = state.idMap->Find(instanceID);
    if (index != -1 && (state.objects[index].word & kMarkedBit) == 0)
        MarkEntry(index, state, state.markStack);
    return index;
}

void UnloadUnusedAssets(bool scanManagedHeap)
{
    const auto start = std::chrono::steady_clock::now();
    const size_t objectsBefore = Object::GetIDMap().GetCount();
    GarbageCollectorState state;
    state.scanManagedHeap = scanManagedHeap;
    BuildLeafClassTable(state);

    // Find live objects: one entry per object, classified in place.
    auto phase = std::chrono::steady_clock::now();
    state.objects.reserve(objectsBefore);
    Object::GetIDMap().ForEach([&](int32_t, Object* object) {
        uint32_t word = static_cast<uint32_t>(object->GetClassID()) & kClassIDMask;
        if (object->IsPersistent())
            word |= kPersistentBit;
        if (object->GetHideFlags() & kHideFlagsKeepInUnload)
            word |= kKeepBit;
        state.objects.push_back({object, word});
    });
    std::vector<int32_t> initialRoots;
    // A dropped entry is overwritten by the last one and i stays, so the moved entry is examined
    // next. Only positions from i on change, which keeps the root indices already recorded below i
    // correct.
    for (size_t i = 0; i < state.objects.size();)
    {
        bool keep = false;
        const bool root = IsRootCandidate(state.objects[i], keep);
        if (!keep)
        {
            state.objects[i] = state.objects.back();
            state.objects.pop_back();
            continue;
        }
        // Roots go to their own list instead of the mark stack. A leaf root is marked but not
        // listed, having nothing to follow.
        if (root)
            MarkEntry(static_cast<int32_t>(i), state, state.roots);
        ++i;
    }
    state.rootCount.store(static_cast<int32_t>(state.roots.size()));
    const double findLiveObjects = MillisecondsSince(phase);

    // Object mapping: the unmarked candidates by instance ID.
    phase = std::chrono::steady_clock::now();
    CandidateMap idMap(state.objects.size());
    for (size_t i = 0; i < state.objects.size(); ++i)
    {
        if ((state.objects[i].word & kMarkedBit) == 0)
            idMap.Insert(state.objects[i].object->GetInstanceID(), static_cast<int32_t>(i));
    }
    state.idMap = &idMap;
    const double createObjectMapping = MillisecondsSince(phase);

    phase = std::chrono::steady_clock::now();
    for (int32_t slot = 0; slot <= kLastRootManagerSlot; ++slot)
    {
        // Slots may be empty, and a manager that is already a root is simply not found in the map.
        if (Object* manager = GetManagerFromContext(slot))
            MarkObjectByInstanceID(manager->GetInstanceID(), state);
    }
    // Assets that engine code holds through asset references.
    if (const AssetReferenceStorage* references = GetAssetReferenceStorage())
    {
        references->ForEachInstanceID(
            [](int32_t instanceID, void* userData) { MarkObjectByInstanceID(instanceID, *static_cast<GarbageCollectorState*>(userData)); },
            &state);
    }
    // The managed heap's references: only with the engine's object class to filter by, so that
    // every reported object is a wrapper whose first field is the native pointer.
    ScriptingClassPtr wrapperClass = scanManagedHeap ? GetCommonScriptingClasses().vornaEngineObject : nullptr;
    // When the engine's object class is not available, liveness stays null even if the scan was
    // asked for, and script components fall back to their serialized references.
    if (wrapperClass != nullptr)
        state.liveness = ScriptingLivenessBegin(wrapperClass, static_cast<int32_t>(state.objects.size()), &MarkReachedWrappers, &state,
                                                nullptr, nullptr);
    GetEngineCallbackRegistry().markUnusedAssetRoots.Invoke(&state);
    if (state.liveness != nullptr)
        ScriptingLivenessFromStatics(state.liveness);
    // Visiting an entry may push more, so the loop runs until nothing reachable from the current
    // start is left.
    auto drainMarkStack = [&state]() {
        while (!state.markStack.empty())
        {
            const int32_t index = state.markStack.back();
            state.markStack.pop_back();
            VisitEntry(state, index);
        }
    };
    // What managers, asset references, callbacks and managed statics marked is followed before the
    // first root is taken.
    drainMarkStack();
    // fetch_sub returns the value before the subtraction, hence the extra minus one. With three
    // roots, next runs 2, 1, 0 and then -1, which ends the loop; with none it is -1 at once.
    for (int32_t next = state.rootCount.fetch_sub(1) - 1; next >= 0; next = state.rootCount.fetch_sub(1) - 1)
    {
        VisitEntry(state, state.roots[next]);
        drainMarkStack();
    }
    // The pass must stay open until the last root is visited, because script components feed their
    // managed roots into it.
    if (state.liveness != nullptr)
    {
        ScriptingLivenessEnd(state.liveness);
        state.liveness = nullptr;
    }
    const double markObjects = MillisecondsSince(phase);

    if (Object::GetIDMap().GetCount() != objectsBefore)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");

    phase = std::chrono::steady_clock::now();
    // IDs are collected instead of pointers, since the disable handlers below can destroy objects
    // that are on these lists.
    std::vector<int32_t> unused;
    std::vector<int32_t> unusedScripts;
    for (const Entry& entry : state.objects)
    {
        if ((entry.word & kMarkedBit) != 0)
            continue;
        unused.push_back(entry.object->GetInstanceID());
        // Comparing the whole word demands class 114 without any flag. Script components on scene
        // game objects were marked as roots, so the non-persistent ones left here are scriptable
        // objects.
        if (entry.word == kUnloadGameBehaviourClassID)
            unusedScripts.push_back(entry.object->GetInstanceID());
    }
    // From here on a marking call finds no map and returns -1, so handlers cannot alter the
    // result.
    state.idMap = nullptr;
    // Scripts see their disable handlers before anything goes; a handler may destroy objects.
    if (const ScriptHostCallbacks* host = GetScriptHostCallbacks())
    {
        for (int32_t instanceID : unusedScripts)
        {
            // Looked up again each time, as an earlier handler may have destroyed this object.
            if (Object* script = Object::IDToPointer(instanceID))
                host->disableForUnload(static_cast<Vorna::Component&>(*script));
        }
    }
    DeleteObjectsByInstanceID(unused.data(), unused.size());
    const double deleteObjects = MillisecondsSince(phase);

    const size_t objectsAfter = Object::GetIDMap().GetCount();
    // The difference also counts objects that the disable handlers destroyed, not just those of
    // the list.
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                 static_cast<int32_t>(objectsBefore - objectsAfter), static_cast<int32_t>(objectsAfter));
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                 MillisecondsSince(start), findLiveObjects, createObjectMapping, markObjects, deleteObjects);
}
