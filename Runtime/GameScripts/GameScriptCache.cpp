/*
 * Builds one method table per managed script class and shares it by reference count. Acquire finds
 * the class's cache in the script manager's registry or builds one, then adds a reference; Release
 * gives it back and has the registry drop its own when no user is left. Build first classifies the
 * class and, for usable types, fills the table: script messages at the front, built-in engine
 * messages from index 29 on. A method rejected on the way leaves its slot null. Acquire and
 * Release hold the manager's cache mutex when a manager exists.
 */
#include "Runtime/GameScripts/GameScriptCache.h"

#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/GameScripts/ScriptMessageNames.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char kDeprecatedLevelWasLoaded[] =
    "This message has been deprecated and will be removed in a later version of Vorna.\nAdd a delegate to SceneManager.sceneLoaded "
    "instead to get notifications after scene loading has completed";

// The engine class a managed class stands for: the nearest class up its hierarchy whose name
// names an engine class. -1 when none does or the class is no engine object.
int32_t EngineClassOfScriptingClass(ScriptingClassPtr klass)
{
    ScriptingClassPtr engineObject = GetCommonScriptingClasses().vornaEngineObject;
    if (engineObject == nullptr)
        return -1;
    // A script class "Foo" whose name the engine does not know is passed over, and the walk goes
    // on to its parent until a name matches.
    for (ScriptingClassPtr k = klass; k != nullptr && ScriptingClassIsSubclassOf(k, engineObject); k = ScriptingClassGetParent(k))
    {
        const int32_t classID = GetClassIDByName(ScriptingClassGetName(k));
        if (classID >= 0)
            return classID;
    }
    return -1;
}

// The class the message names, for the report.
core::string RequiredTypeName(const BuiltinMessage& message)
{
    if (message.managedParameterType != nullptr)
        return message.managedParameterType;
    switch (message.parameterType)
    {
        case kMessageParamInt: return "Int32";
        case kMessageParamBool: return "Boolean";
        case kMessageParamFloat: return "Single";
        case kMessageParamCollision: return "Collision";
        case kMessageParamCollision2D: return "Collision2D";
        default: break;
    }
    const char* name = GetClassNameByID(message.parameterType);
    return name != nullptr ? name : "";
}

bool AcceptsMessageParameter(const BuiltinMessage& message, ScriptingClassPtr parameter)
{
    const GameScriptClasses& classes = GetGameScriptClasses();
    if (parameter == nullptr)
        return false;
    if (parameter == classes.coreObject || message.parameterType == kMessageParamScriptingObject)
        return true;
    if (message.managedParameterType != nullptr && parameter == FindEngineScriptingClass(message.managedParameterType))
        return true;
    switch (message.parameterType)
    {
        case kMessageParamInt: return parameter == classes.coreInt32;
        case kMessageParamBool: return parameter == classes.coreBoolean;
        case kMessageParamFloat: return parameter == classes.coreSingle;
        case kMessageParamCollision: return parameter == classes.collision;
        case kMessageParamCollision2D: return parameter == classes.collision2D;
        default: break;
    }
    // Values from kMessageParamInt upwards are special codes, not engine class IDs, so they must
    // not reach the hierarchy test below.
    if (message.parameterType >= kMessageParamInt)
        return false;
    const int32_t classID = EngineClassOfScriptingClass(parameter);
    // The method may declare the message's own class or a base of it; a more derived class is
    // refused, since the object sent need not be one.
    return classID >= 0 && IsDerivedFrom(message.parameterType, classID);
}
}

GameScriptCache::GameScriptCache(ScriptingClassPtr klass)
    : m_RefCount(1), m_Class(klass), m_Methods(kMemScriptManager), m_ScriptType(kMissingClass), m_IsStateMachineBehaviour(false),
      m_IsSharedBetweenAnimators(false), m_SerializationCommands(nullptr), m_FirstReferenceTaken(false)
{
}

void GameScriptCache::Destroy()
{
    SerializationCommandListSet::Release(m_SerializationCommands);
    this->~GameScriptCache();
    FreeWithLabel(this, kMemScriptManager);
}

GameScriptCache* GameScriptCache::GetOrCreate(ScriptingClassPtr klass, int32_t behaviourInstanceID)
{
    // A registered cache is returned without a new reference, so the caller has to hold the
    // registry's mutex until it has taken one, as Acquire does.
    if (ScriptingManager* manager = GetScriptingManagerUntyped())
        if (ScriptCacheBase* registered = manager->FindScriptCache(klass))
            return static_cast<GameScriptCache*>(registered);
    GameScriptCache* cache = VORNA_NEW(GameScriptCache, kMemScriptManager)(klass);
    cache->Build(behaviourInstanceID);
    return cache;
}

// With a manager, a new cache goes from 1 to 2 here, one reference for the registry and one for
// the caller, and the next user makes it 3. Without one, the first call leaves the count at 1 and
// only sets the flag; the next makes it 2.
void GameScriptCache::AddRefAndRegister()
{
    ScriptingManager* manager = GetScriptingManagerUntyped();
    if (manager == nullptr)
    {
        if (m_FirstReferenceTaken)
            m_RefCount.fetch_add(1, std::memory_order_relaxed);
        m_FirstReferenceTaken = true;
        return;
    }
    m_RefCount.fetch_add(1, std::memory_order_relaxed);
    m_FirstReferenceTaken = true;
    if (manager->FindScriptCache(m_Class) == nullptr)
        manager->RegisterScriptCache(*this);
}

GameScriptCache* GameScriptCache::Acquire(ScriptingClassPtr klass, int32_t behaviourInstanceID)
{
    ScriptingManager* manager = GetScriptingManagerUntyped();
    if (manager != nullptr)
        manager->GetScriptCacheMutex().Lock();
    // A build happens inside the lock, so the RPC hook and the error log run while the mutex is
    // held.
    GameScriptCache* cache = GetOrCreate(klass, behaviourInstanceID);
    cache->AddRefAndRegister();
    if (manager != nullptr)
        manager->GetScriptCacheMutex().Unlock();
    return cache;
}

void GameScriptCache::Release()
{
    // Under the registry's guard, so that no other thread finds this cache while its last
    // references go.
    ScriptingManager* manager = GetScriptingManagerUntyped();
    if (manager != nullptr)
        manager->GetScriptCacheMutex().Lock();
    // With one user plus the registry the count falls from 2 to 1, and the second branch below
    // asks the registry to let go. A previous value of 1 means that nobody, the registry included,
    // holds the cache any more.
    const int32_t before = m_RefCount.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 1)
        Destroy();
    // When the registry's own reference is the last one left it lets go (and this cache dies).
    else if (manager != nullptr && manager->FindScriptCache(m_Class) == this)
        manager->UnregisterScriptCacheIfLast(m_Class);
    // This object may be destroyed by now, so only the local manager pointer is used.
    if (manager != nullptr)
        manager->GetScriptCacheMutex().Unlock();
}

void GameScriptCache::Build(int32_t behaviourInstanceID)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    // The first match wins, so an abstract subclass of the behaviour base counts as kAbstractClass
    // (-4), not as kBehaviourScript. Null is tested before the class is queried.
    if (m_Class == nullptr)
        m_ScriptType = kMissingClass;
    else if (ScriptingClassIsAbstract(m_Class))
        m_ScriptType = kAbstractClass;
    else if (ScriptingClassIsGeneric(m_Class) || ScriptingClassIsInflated(m_Class))
        m_ScriptType = kGenericClass;
    else if (classes.gameBehaviour != nullptr && ScriptingClassIsSubclassOf(m_Class, classes.gameBehaviour))
        m_ScriptType = kBehaviourScript;
    else if (classes.scriptableObject != nullptr && ScriptingClassIsSubclassOf(m_Class, classes.scriptableObject))
        m_ScriptType = kScriptableObject;
    else
        m_ScriptType = kNotDerivedFromScriptBase;
    // Negative types keep an empty table, for which GetMethod returns null at every index.
    if (m_ScriptType < 0)
        return;

    const int32_t builtinCount = IsMessageHandlerRegistryCreated() ? GetMessageHandlerRegistry().GetMessageCount() : 0;
    // With 10 built-in messages the table has 39 entries, and message 9 sits at index 38. The
    // resolve steps write by index, so the size has to be set before them.
    m_Methods.resize(kFirstBuiltinMessage + static_cast<size_t>(builtinCount), nullptr);
    ResolveMessageSlots(behaviourInstanceID);
    ResolveBuiltinMessages(behaviourInstanceID);
    RegisterRPCMethods();
    m_IsStateMachineBehaviour = classes.stateMachineBehaviour != nullptr && ScriptingClassIsSubclassOf(m_Class, classes.stateMachineBehaviour);
    m_IsSharedBetweenAnimators =
        classes.sharedBetweenAnimatorsAttribute != nullptr && ScriptingClassHasAttribute(m_Class, classes.sharedBetweenAnimatorsAttribute);
}

namespace
{
// Instance methods of the class and its bases up to the engine's Object, the most derived
// first for each name.
std::unordered_map<std::string, ScriptingMethodPtr> CollectInstanceMethods(ScriptingClassPtr klass)
{
    ScriptingClassPtr stop = GetCommonScriptingClasses().vornaEngineObject;
    std::vector<ScriptingMethodPtr> methods;
    for (ScriptingClassPtr k = klass; k != nullptr; k = ScriptingClassGetParent(k))
    {
        ScriptingClassGetMethods(k, methods);
        if (k == stop)
            break;
    }
    std::unordered_map<std::string, ScriptingMethodPtr> byName;
    // The list runs from the derived class to its bases, and walking it backwards lets a derived
    // method replace a base method of the same name. If B derives from A and both have Update, A's
    // is stored first and B's overwrites it. Overloads share a name too, so only one of them is
    // considered.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (ScriptingMethodIsInstance(*it))
            byName[ScriptingMethodGetName(*it)] = *it;
    return byName;
}
}

namespace
{
std::atomic<RPCRegistrationHook> s_RPCRegistrationHook{nullptr};
}

void SetRPCRegistrationHook(RPCRegistrationHook hook)
{
    s_RPCRegistrationHook.store(hook, std::memory_order_release);
}

void GameScriptCache::RegisterRPCMethods() const
{
    // Read once into a local, so the hook tested for null is the one called. The acquire load
    // pairs with the release store in SetRPCRegistrationHook.
    RPCRegistrationHook hook = s_RPCRegistrationHook.load(std::memory_order_acquire);
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (hook == nullptr || classes.rpc == nullptr || m_ScriptType != kBehaviourScript)
        return;
    std::vector<ScriptingMethodPtr> methods;
    for (ScriptingClassPtr k = m_Class; k != nullptr && k != classes.gameBehaviour; k = ScriptingClassGetParent(k))
    {
        // The method list is filled by appending, so it is emptied for each class; otherwise
        // methods of derived classes would be reported again for each base.
        methods.clear();
        ScriptingClassGetMethods(k, methods);
        for (ScriptingMethodPtr method : methods)
            if (ScriptingMethodHasAttribute(method, classes.rpc))
                hook(ScriptingMethodGetName(method));
    }
}

void GameScriptCache::ResolveMessageSlots(int32_t behaviourInstanceID)
{
    const auto methods = CollectInstanceMethods(m_Class);
    ScriptingClassPtr enumerator = GetGameScriptClasses().enumerator;
    const char* className = ScriptingClassGetName(m_Class);
    for (int32_t slot = 0; slot < kScriptMessageSlotCount; ++slot)
    {
        const ScriptMessageSlotEntry& entry = GetScriptMessageSlot(slot);
        if (entry.name == nullptr)
            continue;
        auto found = methods.find(entry.name);
        if (found == methods.end())
            continue;
        ScriptingMethodPtr method = found->second;
        if (entry.checker != nullptr)
        {
            // A slot with its own checker leaves the decision to it, and the result, null
            // included, goes into the table. The parameter and coroutine rules below are not
            // applied.
            m_Methods[slot] = entry.checker(method, m_Class, behaviourInstanceID);
            continue;
        }
        if (ScriptingMethodGetParamCount(method) > 0)
        {
            LogScriptCacheError(FormatString("Script error (%s): %s() can not take parameters.", className, entry.name).c_str(), behaviourInstanceID);
            continue;
        }
        // Only a return type that is exactly the enumerator interface counts as a coroutine.
        const bool isCoroutine = enumerator != nullptr && ScriptingTypeGetClass(ScriptingMethodGetReturnType(method)) == enumerator;
        if (isCoroutine)
        {
            // A coroutine is left out of the two plain slots without a report and kept in
            // kScriptStart or kScriptMain; in the other slots that reach this point it is an
            // error.
            if (slot == kScriptStartPlain || slot == kScriptMainPlain)
                continue;
            if (slot != kScriptStart && slot != kScriptMain)
            {
                LogScriptCacheError(FormatString("Script error (%s): %s() can not be a coroutine.", className, entry.name).c_str(),
                                    behaviourInstanceID);
                continue;
            }
        }
        m_Methods[slot] = method;
    }
}

void GameScriptCache::ResolveBuiltinMessages(int32_t behaviourInstanceID)
{
    if (!IsMessageHandlerRegistryCreated())
        return;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    const auto methods = CollectInstanceMethods(m_Class);
    const char* className = ScriptingClassGetName(m_Class);
    for (int32_t m = 0; m < registry.GetMessageCount(); ++m)
    {
        const BuiltinMessage& message = registry.GetMessage(m);
        if ((message.options & kMessageSendToScripts) == 0)
            continue;
        auto found = methods.find(message.name);
        if (found == methods.end())
            continue;
        ScriptingMethodPtr method = found->second;
        // This only warns: the method is still entered in the table if its signature fits.
        if (std::strcmp(message.name, "OnLevelWasLoaded") == 0)
        {
            const core::string text = FormatString("%s was found on %s\n%s", message.name, className, kDeprecatedLevelWasLoaded);
            LogMessage(text.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, behaviourInstanceID);
        }
        const int32_t parameters = ScriptingMethodGetParamCount(method);
        const char* problem = nullptr;
        // Declared outside the branches because problem may point into its buffer until the report
        // is written.
        core::string typeProblem;
        // A method without parameters fits any message. For a message that carries an int, a
        // single Int32 or Object parameter passes, while two parameters are refused whatever their
        // types.
        if (parameters == 1 && message.parameterType == kMessageParamNone)
            problem = "The message may not have any parameters.\n";
        else if (parameters == 1 && !AcceptsMessageParameter(message, ScriptingTypeGetClass(ScriptingMethodGetParamType(method, 0))))
        {
            typeProblem = "This message parameter has to be of type: " + RequiredTypeName(message) + "\n";
            problem = typeProblem.c_str();
        }
        else if (parameters >= 2)
            problem = "The message must have 0 or 1 parameters.\n";
        if (problem != nullptr)
        {
            const core::string text = core::string("Script error: ") + message.name + "\n" + problem + "The message will be ignored.";
            LogScriptCacheError(text.c_str(), behaviourInstanceID);
            continue;
        }
        m_Methods[kFirstBuiltinMessage + static_cast<size_t>(m)] = method;
    }
}
