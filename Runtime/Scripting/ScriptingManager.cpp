/*
 * Links engine class IDs with managed classes in both directions and keeps the registries of
 * script caches and run-time scripts. A rebuild derives both tables from the engine's class
 * registry through the virtual FindClass: the forward table answers by class ID, the reverse one
 * by exact managed class, while ClassifyScriptingType uses neither and walks up the parents by
 * name. The rebuild reads the common and core classes records, so those must be filled before it.
 * The mutex covers the script cache registry, not the tables or the set of run-time scripts.
 */
#include "Runtime/Scripting/ScriptingManager.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Scripting/ScriptCacheBase.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// The engine type that separates script types from the rest in ClassifyScriptingType.
constexpr int32_t kGameBehaviourClassID = 114;
constexpr const char* kManagerEngineAssembly = "VornaEngine.dll";
// Where the engine assembly keeps the managed counterparts of engine classes, in search order.
constexpr const char* kEngineClassNamespaces[] = {"VornaEngine", "VornaEngine.Audio", "VornaEngine.Experimental.Director",
                                                  "VornaEngine.VR"};

// Kept as a pointer, not a copy, so the installed record has to outlive the searches that read it.
const ScriptAssetQueries* s_ScriptAssetQueries = nullptr;
}

void SetScriptAssetQueries(const ScriptAssetQueries* queries)
{
    s_ScriptAssetQueries = queries;
}

ScriptingClassPtr ScriptingManager::FindClassInContext(const char* assemblyName, const char* nameSpace, const char* name)
{
    ScriptingManager* manager = GetScriptingManagerUntyped();
    return manager != nullptr ? manager->FindClass(assemblyName, nameSpace, name) : nullptr;
}

namespace
{
std::atomic<uint32_t> s_LastClassTableGeneration{0};

uint32_t NextClassTableGeneration()
{
    // Relaxed order is enough because only the uniqueness of the number matters; no other data is
    // published through it. The first caller gets 1.
    return s_LastClassTableGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
}
}

// Until the first rebuild the class table is a single null entry and the reverse table is empty,
// so lookups answer null and -1. The manager still gets its own generation, which keeps answers
// cached from another manager from being taken for its own.
ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_ClassTable(1, nullptr), m_ClassTableGeneration(NextClassTableGeneration())
{
    // In the context from the start, so that the manager finds classes while it is loaded and
    // awakes. A manager produced on a loading thread enters it when it awakes on the main thread.
    if (mode != kCreateObjectFromLoadingThread || Thread::CurrentThreadIsMainThread())
        InstallInContext();
}

ScriptingManager::~ScriptingManager()
{
    // One deleted without its clean-up (a failed read) must not stay in the context; deletion
    // off the main thread happens after the clean-up has left the slot already.
    if (Thread::CurrentThreadIsMainThread() && GetManagerFromContext(kGameScriptManagerSlot) == this)
        SetManagerInContext(kGameScriptManagerSlot, nullptr);
    // The registry's references go back to the caches (each may be destroyed by it).
    Mutex::AutoLock lock(m_ScriptCacheMutex);
    // The entry leaves the map before Release, which may destroy the cache, so the map never holds
    // a dead pointer. Starting from begin() each time means no iterator is kept across the call.
    while (!m_ScriptCaches.empty())
    {
        ScriptCacheBase* cache = m_ScriptCaches.begin()->second;
        m_ScriptCaches.erase(m_ScriptCaches.begin());
        cache->Release();
    }
}

void ScriptingManager::InstallInContext()
{
    // A second manager (a stand-in produced while the game's lives) never displaces the first.
    if (GetManagerFromContext(kGameScriptManagerSlot) == nullptr)
        SetManagerInContext(kGameScriptManagerSlot, this);
}

void ScriptingManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Does nothing when the constructor has already entered this manager. It comes before the base
    // class's awakening so that classes can be found during it.
    InstallInContext();
    GlobalGameManager::AwakeFromLoad(mode);
}

ScriptingClassPtr ScriptingManager::FindEngineClassCounterpart(const char* name)
{
    // The order decides between classes of the same name: one in "VornaEngine" hides one in
    // "VornaEngine.Audio".
    for (const char* nameSpace : kEngineClassNamespaces)
        if (ScriptingClassPtr klass = FindClass(kManagerEngineAssembly, nameSpace, name))
            return klass;
    return nullptr;
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    dynamic_array<int32_t> types(kMemTempAlloc);
    FindAllDerivedClasses(Object::kClassID, types, false);
    int32_t highest = -1;
    for (int32_t type : types)
        highest = std::max(highest, type);
    // Sized so that a class ID is a direct index: a highest ID of 114 gives 115 entries. With no
    // types at all, highest stays -1 and one null entry remains.
    m_ClassTable.assign(static_cast<size_t>(std::max(highest + 1, 1)), nullptr);
    std::vector<std::pair<ScriptingClassPtr, int32_t>> reverse;

    ScriptingClassPtr managedObject = GetCommonScriptingClasses().vornaEngineObject;
    // A managed class that shares the engine class's name but does not derive from the managed
    // engine object counts as no counterpart.
    auto managedClassOf = [&](int32_t type) -> ScriptingClassPtr {
        const char* name = GetClassNameByID(type);
        ScriptingClassPtr klass = name != nullptr ? FindEngineClassCounterpart(name) : nullptr;
        return ScriptingClassHasParent(klass, managedObject) ? klass : nullptr;
    };
    for (int32_t type : types)
    {
        ScriptingClassPtr own = managedClassOf(type);
        ScriptingClassPtr klass = own;
        // Climbs to the nearest base with a counterpart. The condition tests base before the step,
        // so Object itself is still tried: if C derives from B and B from Object, and only Object
        // has a managed class, C gets Object's.
        for (int32_t base = type; klass == nullptr && base != Object::kClassID;)
        {
            base = GetBaseClassID(base);
            klass = managedClassOf(base);
        }
        m_ClassTable[static_cast<size_t>(type)] = klass;
        // Only a type's own class goes into the reverse list. Were inherited ones entered too, one
        // managed class would stand for several types and might answer with a derived one.
        if (own != nullptr)
            reverse.emplace_back(own, type);
    }

    // Message parameters that are not engine classes: the collision records need not derive from Object.
    const std::pair<ScriptingClassPtr, int32_t> parameters[] = {
        {FindEngineClassCounterpart("Collision"), kScriptingTypeCodeCollision},
        {FindEngineClassCounterpart("Collision2D"), kScriptingTypeCodeCollision2D},
        {m_CoreClasses.boolean, kScriptingTypeCodeBool},
        {m_CoreClasses.int32, kScriptingTypeCodeInt},
        {m_CoreClasses.single, kScriptingTypeCodeFloat},
    };
    // Null marks a free slot in the reverse table, so a class that was not found must not become a
    // key.
    for (const auto& parameter : parameters)
        if (parameter.first != nullptr)
            reverse.push_back(parameter);

    // A class met twice keeps its first type. A quarter full at most: a script class, which is not
    // in it, is looked up on every typed lookup of a script and ends at the first free slot.
    uint32_t bits = 3;
    // With 100 entries the size must reach 400, so bits ends at 9: 512 slots and a shift of 55.
    // Two entries or fewer stay at 8 slots.
    while ((size_t(1) << bits) < 4 * reverse.size())
        ++bits;
    m_ReverseTable.assign(size_t(1) << bits, {nullptr, -1});
    m_ReverseShift = 64 - bits;
    const size_t mask = m_ReverseTable.size() - 1;
    for (const auto& entry : reverse)
    {
        // Has to probe exactly as TypeIndexForClass does: same home slot, one step at a time,
        // wrapping by the mask (511 is followed by 0 in a table of 512). The loop ends because the
        // table has free slots.
        size_t slot = ReverseSlotOf(entry.first, m_ReverseShift);
        while (m_ReverseTable[slot].first != nullptr && m_ReverseTable[slot].first != entry.first)
            slot = (slot + 1) & mask;
        if (m_ReverseTable[slot].first == nullptr)
            m_ReverseTable[slot] = entry;
    }
    // Taken after both tables are complete, so that answers kept under the former number are no
    // longer used.
    m_ClassTableGeneration = NextClassTableGeneration();
}

ScriptingClassPtr ScriptingManager::GetClassForTypeIndex(int32_t typeIndex) const
{
    if (typeIndex < 0 || static_cast<size_t>(typeIndex) >= m_ClassTable.size())
        return nullptr;
    // Null also for an ID within the table that belongs to no registered type.
    return m_ClassTable[static_cast<size_t>(typeIndex)];
}

ScriptingClassPtr ScriptingManager::GetScriptingClassForType(int32_t typeIndex) const
{
    // A type the registry does not know has no bases to walk, so only its own table entry is
    // consulted.
    if (FindTypeByClassID(typeIndex) == nullptr)
        return GetClassForTypeIndex(typeIndex);
    for (int32_t type = typeIndex;; type = GetBaseClassID(type))
    {
        if (ScriptingClassPtr klass = GetClassForTypeIndex(type))
            return klass;
        if (type == Object::kClassID)
            return nullptr;
    }
}

int32_t ScriptingManager::ClassifyScriptingType(ScriptingClassPtr klass) const
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    // Without the managed engine object there is no root to test parents against.
    if (common.vornaEngineObject == nullptr)
        return -1;
    // Climbs until a class name is also an engine class name. For a script class Player derived
    // from GameBehaviour, "Player" normally names no engine class, so the walk moves on to
    // "GameBehaviour" and returns that type.
    for (; klass != nullptr && ScriptingClassHasParent(klass, common.vornaEngineObject); klass = ScriptingClassGetParent(klass))
    {
        const char* name = ScriptingClassGetName(klass);
        // Scriptable objects are script components' engine class.
        if (std::strcmp(name, "ScriptableObject") == 0 && std::strcmp(ScriptingClassGetNamespace(klass), "VornaEngine") == 0)
            name = "GameBehaviour";
        const int32_t type = GetClassIDByName(name);
        const bool scriptClass =
            ScriptingClassHasParent(klass, common.gameBehaviour) || ScriptingClassHasParent(klass, common.scriptableObject);
        // A name match counts only if both sides are script types or neither is. A script class
        // that happens to be called "Camera" is therefore not taken for the engine's camera, and
        // the walk continues with its parent.
        if (type != -1 && scriptClass == IsDerivedFrom(type, kGameBehaviourClassID))
            return type;
    }
    return -1;
}

ScriptingObjectPtr ScriptingManager::NewScriptingObjectOfClass(ScriptingClassPtr klass) const
{
    return klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
}

// Returns the cache without taking a reference, and its lock ends with the return. A caller that
// keeps the cache holds GetScriptCacheMutex from before this call until it has its own reference.
ScriptCacheBase* ScriptingManager::FindScriptCache(ScriptingClassPtr klass) const
{
    Mutex::AutoLock lock(m_ScriptCacheMutex);
    auto it = m_ScriptCaches.find(klass);
    return it != m_ScriptCaches.end() ? it->second : nullptr;
}

void ScriptingManager::RegisterScriptCache(ScriptCacheBase& cache)
{
    Mutex::AutoLock lock(m_ScriptCacheMutex);
    // The index operator creates a null entry for a new key, so null means that nothing is
    // registered yet. The count is not raised here, though the registry calls Release once when it
    // lets go; the stored cache must already have that reference counted.
    ScriptCacheBase*& slot = m_ScriptCaches[cache.GetRegistryKey()];
    if (slot == nullptr)
        slot = &cache;
}

void ScriptingManager::UnregisterScriptCacheIfLast(ScriptingClassPtr klass)
{
    Mutex::AutoLock lock(m_ScriptCacheMutex);
    auto it = m_ScriptCaches.find(klass);
    // The registry's own reference makes up the last one: at a count of 2 a user remains and the
    // cache stays, at 1 it is removed and released.
    if (it == m_ScriptCaches.end() || it->second->GetReferenceCount() > 1)
        return;
    // Copied out first, because erasing the entry invalidates the iterator.
    ScriptCacheBase* cache = it->second;
    m_ScriptCaches.erase(it);
    cache->Release();
}

void ScriptingManager::AddRuntimeScript(int32_t instanceID)
{
    // The set makes adding the same ID twice harmless.
    if (instanceID != 0)
        m_RuntimeScripts.insert(instanceID);
}

template<class Matches>
Object* ScriptingManager::FindRuntimeScript(Matches&& matches)
{
    // Visits the IDs in ascending order, so among several matches the lowest instance ID is
    // returned, not the script added first.
    for (auto it = m_RuntimeScripts.begin(); it != m_RuntimeScripts.end();)
    {
        Object* script = PPtr<Object>(*it).Get();
        if (script == nullptr)
        {
            // erase returns the next element, so the loop continues without advancing again.
            it = m_RuntimeScripts.erase(it);
            continue;
        }
        // The order matters: matches runs only once the queries are known to be installed and the
        // object is of the script asset class, which lets the callers' lambdas use
        // s_ScriptAssetQueries without a test. Objects of another class are passed over but keep
        // their entry.
        if (s_ScriptAssetQueries != nullptr && script->IsDerivedFromClassID(s_ScriptAssetQueries->classID) && matches(*script))
            return script;
        ++it;
    }
    return nullptr;
}

Object* ScriptingManager::FindRuntimeScriptByClassName(const char* className)
{
    if (className == nullptr)
        return nullptr;
    return FindRuntimeScript([className](Object& script) {
        const char* name = s_ScriptAssetQueries->getClassName(script);
        return name != nullptr && std::strcmp(name, className) == 0;
    });
}

Object* ScriptingManager::FindRuntimeScriptByClass(ScriptingClassPtr klass)
{
    // Compares class handles, not names, so classes of the same name in different namespaces are
    // told apart.
    return FindRuntimeScript([klass](Object& script) { return s_ScriptAssetQueries->getScriptClass(script) == klass; });
}
