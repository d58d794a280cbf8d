// The shared method cache of one script class: its script type and, for each slot of the
// script message table and each built-in engine message, the method that implements it or
// null. Methods that do not fit the signature the engine calls them with are reported once,
// when the cache is built, and left out. Script assets and script components of a class
// share one cache through the script manager's registry, which holds one reference.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/ScriptSerialization/SerializationCommandListSet.h"
#include "Runtime/Scripting/ScriptCacheBase.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

// Called with the name of every method of a behaviour script class (and its bases up to the
// behaviour base) that carries the "RPC" attribute, while the class's cache is built; the network
// layer registers the names as remote procedures. One hook; null removes it.
using RPCRegistrationHook = void (*)(const char* methodName);
void SetRPCRegistrationHook(RPCRegistrationHook hook);

class GameScriptCache final : public ScriptCacheBase
{
public:
    enum ScriptType : int32_t
    {
        kBehaviourScript = 0,
        kScriptableObject = 1,
        kNotDerivedFromScriptBase = -2,
        kAbstractClass = -4,
        kGenericClass = -6,
        kMissingClass = -7,
    };

    // The registered cache of the class, else a newly built one with one reference (not yet
    // registered). Errors name the behaviour that asked (0 for none).
    static GameScriptCache* GetOrCreate(ScriptingClassPtr klass, int32_t behaviourInstanceID);

    // Takes a reference for the caller and enters the cache into the registry. Without a
    // script manager there is no registry: a new cache's first reference is the caller's.
    void AddRefAndRegister();
    // GetOrCreate and AddRefAndRegister as one step under the registry's guard: safe on the
    // loading thread while the main thread takes and releases caches.
    static GameScriptCache* Acquire(ScriptingClassPtr klass, int32_t behaviourInstanceID);
    // Drops one reference; when only the registry's is left the registry lets go too.
    void Release() override;
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }
    int32_t GetReferenceCount() const override { return GetRefCount(); }
    ScriptingClassPtr GetRegistryKey() const override { return m_Class; }

    ScriptingClassPtr GetClass() const { return m_Class; }
    int32_t GetScriptType() const { return m_ScriptType; }
    bool HasValidScriptType() const { return m_ScriptType >= 0 && m_ScriptType <= 2; }
    // Entries 0-28 follow the script message table, 29 + m is built-in message m.
    const ScriptingMethodPtr* GetMethods() const { return m_Methods.data(); }
    size_t GetMethodCount() const { return m_Methods.size(); }
    ScriptingMethodPtr GetMethod(size_t index) const { return index < m_Methods.size() ? m_Methods[index] : nullptr; }
    bool IsStateMachineBehaviour() const { return m_IsStateMachineBehaviour; }
    bool IsSharedBetweenAnimators() const { return m_IsSharedBetweenAnimators; }
    // The script-field serializer's command lists of the class, installed by it on first use.
    SerializationCommandListSetSlot& GetSerializationCommandsSlot() { return m_SerializationCommands; }

    static constexpr size_t kFirstBuiltinMessage = 29;

private:
    explicit GameScriptCache(ScriptingClassPtr klass);
    ~GameScriptCache() = default;
    // The cache is reachable from the registry only once it holds the registry's reference.
    void Build(int32_t behaviourInstanceID);
    void ResolveMessageSlots(int32_t behaviourInstanceID);
    void ResolveBuiltinMessages(int32_t behaviourInstanceID);
    void RegisterRPCMethods() const;
    void Destroy();

    std::atomic<int32_t> m_RefCount;
    ScriptingClassPtr m_Class;
    dynamic_array<ScriptingMethodPtr> m_Methods;
    int32_t m_ScriptType;
    bool m_IsStateMachineBehaviour;
    bool m_IsSharedBetweenAnimators;
    SerializationCommandListSetSlot m_SerializationCommands;
    bool m_FirstReferenceTaken;
};

