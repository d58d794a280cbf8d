// The global manager that links engine classes with managed classes: the managed class of
// every engine class, the reverse map, the core classes record, the registry of shared
// script caches (one per script class) and the script assets known at run time.
// GameScriptManager adds the script assemblies.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptManagerAllocator.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Threads/Mutex.h"

class GameScript;
class ScriptCacheBase;

// Codes of the reverse table for classes that are message parameters, not engine classes.
enum : int32_t
{
    kScriptingTypeCodeInt = 100000,
    kScriptingTypeCodeBool = 100001,
    kScriptingTypeCodeFloat = 100002,
    kScriptingTypeCodeCollision = 100004,
    kScriptingTypeCodeCollision2D = 100007,
};

// How the manager reads a script asset (GameScript); installed by the module that defines the
// class, so that this one does not depend on it. Without it the runtime-script searches find nothing.
struct ScriptAssetQueries
{
    int32_t classID;
    const char* (*getClassName)(Object& script);
    ScriptingClassPtr (*getScriptClass)(Object& script);
};
void SetScriptAssetQueries(const ScriptAssetQueries* queries);

class ScriptingManager : public GlobalGameManager
{
public:
    // Enters the manager into context slot 5 when the slot is empty; the manager leaves it
    // when it is destroyed.
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // Enters the context as the constructor does (for a manager produced on a loading thread).
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // The class by namespace and name: the core library first, then the script assemblies.
    virtual ScriptingClassPtr FindClass(const char* assemblyName, const char* nameSpace, const char* name) = 0;
    // Fills the class table and the reverse table from the engine's class registry.
    virtual void RebuildClassIDToScriptingClass();
    // The former name of RebuildClassIDToScriptingClass.
    void RebuildClassIDTable() { RebuildClassIDToScriptingClass(); }
    virtual int32_t GetReservedOperation() { return 0; }

    // The process-wide record (GetCommonScriptingClasses).
    const CommonScriptingClasses& GetCommonClasses() const { return GetCommonScriptingClasses(); }
    CommonScriptingClasses& GetCommonClasses() { return GetCommonScriptingClasses(); }
    const CoreScriptingClasses& GetCoreClasses() const { return m_CoreClasses; }
    CoreScriptingClasses& GetCoreClasses() { return m_CoreClasses; }

    // Engine class (ClassID) ↔ managed class.
    ScriptingClassPtr GetClassForTypeIndex(int32_t typeIndex) const;
    // The class of the type or of its nearest base that has one.
    ScriptingClassPtr GetScriptingClassForType(int32_t typeIndex) const;
    // The ClassID or message-parameter code of exactly this class; -1 when it has none. Inline:
    // the typed component lookups of scripts ask at every call.
    int32_t TypeIndexForClass(ScriptingClassPtr klass) const
    {
        if (klass == nullptr || m_ReverseTable.empty())
            return -1;
        const size_t mask = m_ReverseTable.size() - 1;
        for (size_t slot = ReverseSlotOf(klass, m_ReverseShift);; slot = (slot + 1) & mask)
        {
            const std::pair<ScriptingClassPtr, int32_t>& entry = m_ReverseTable[slot];
            if (entry.first == klass || entry.first == nullptr)
                return entry.first == klass ? entry.second : -1;
        }
    }
    // Which table TypeIndexForClass reads: a new number for every manager and every rebuild,
    // never handed out twice, so that an answer kept with it holds while it is unchanged.
    uint32_t GetClassTableGeneration() const { return m_ClassTableGeneration; }
    // The engine class a managed class stands for, walking up its parents; -1 when none.
    int32_t ClassifyScriptingType(ScriptingClassPtr klass) const;
    ScriptingObjectPtr NewScriptingObjectOfClass(ScriptingClassPtr klass) const;

    // The registry of shared script caches; it holds one reference of each cache.
    ScriptCacheBase* FindScriptCache(ScriptingClassPtr klass) const;
    // Enters the cache under its class unless one is registered already (the registry then takes no reference).
    void RegisterScriptCache(ScriptCacheBase& cache);
    // Called after a user released a cache: when only the registry's reference is left, drops it.
    void UnregisterScriptCacheIfLast(ScriptingClassPtr klass);
    size_t GetScriptCacheCount() const { return m_ScriptCaches.size(); }
    // Guards the registry: the loading thread binds the scripts of the components it produces
    // while the main thread takes and releases caches. Held across a find-or-build and the
    // reference taken on it, so that a cache found is not released meanwhile.
    Mutex& GetScriptCacheMutex() const { return m_ScriptCacheMutex; }

    // The script assets created or found at run time, by instance ID.
    void AddRuntimeScript(int32_t instanceID);
    void AddRuntimeScript(const Object& script) { AddRuntimeScript(script.GetInstanceID()); }
    // The first script whose class name, or script class, matches; IDs of scripts that no
    // longer exist are dropped on the way.
    Object* FindRuntimeScriptByClassName(const char* className);
    Object* FindRuntimeScriptByClass(ScriptingClassPtr klass);
    const std::set<int32_t>& GetRuntimeScripts() const { return m_RuntimeScripts; }

    // Through the manager in context slot 5; null when there is none.
    static ScriptingClassPtr FindClassInContext(const char* assemblyName, const char* nameSpace, const char* name);

protected:
    std::set<PPtr<GameScript>> m_Scripts;

private:
    void InstallInContext();
    ScriptingClassPtr FindEngineClassCounterpart(const char* name);
    template<class Matches>
    Object* FindRuntimeScript(Matches&& matches);

    std::set<int32_t> m_RuntimeScripts;
    CoreScriptingClasses m_CoreClasses;
    std::vector<ScriptingClassPtr> m_ClassTable;
    std::map<ScriptingClassPtr, ScriptCacheBase*, std::less<ScriptingClassPtr>,
             ScriptManagerAllocator<std::pair<const ScriptingClassPtr, ScriptCacheBase*>>>
        m_ScriptCaches;
    // Exact classes to their type, open-addressed by pointer (linear probing, at most a quarter full,
    // null marking a free slot): the typed lookups read it on every call.
    std::vector<std::pair<ScriptingClassPtr, int32_t>> m_ReverseTable;
    uint32_t m_ReverseShift = 64;
    uint32_t m_ClassTableGeneration;
    // The table's home slot: the pointer's bits mixed by a Fibonacci multiply, the top ones kept.
    static size_t ReverseSlotOf(ScriptingClassPtr klass, uint32_t shift)
    {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(klass)) * 0x9E3779B97F4A7C15ull) >> shift);
    }
    mutable Mutex m_ScriptCacheMutex;
};

inline ScriptingManager* GetScriptingManagerUntyped()
{
    return static_cast<ScriptingManager*>(GetManagerFromContext(kGameScriptManagerSlot));
}
