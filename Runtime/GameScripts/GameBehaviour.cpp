/*
 * Binds a native component to its managed script instance and drives that instance through its
 * life. A script reference arrives by Transfer or a setter, RebuildFromScript acquires the class's
 * cache and method table and creates the instance, and joining or leaving the managers then runs
 * Awake, OnEnable and OnDisable and links the nodes that feed the per-frame hooks. Script code may
 * destroy the component during a call, so the instance ID is taken beforehand and InstanceIsGone
 * is asked before members are used again. The method table belongs to the cache and is dropped
 * together with it.
 */
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameBehaviourAudioFilter.h"

#include <type_traits>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GameScripts/Coroutine.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/GameScripts/GameScriptHostCallbacks.h"
#include "Runtime/GameScripts/ScriptFrameHooks.h"
#include "Runtime/GameScripts/ScriptImageEffectHooks.h"
#include "Runtime/GameScripts/ScriptLoadingHooks.h"
#include "Runtime/GameScripts/ScriptMessageDispatch.h"
#include "Runtime/GameScripts/ScriptMethodCalls.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/GUIOwnerState.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingMethodInvokeInline.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/GameScripts/GameBehaviourPropertyBinding.h"
#include "Runtime/Serialize/FieldRenameTable.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

// The script asset class's stored reference type is defined with the script manager.
template<>
const char* PPtrTypeName<PPtr<GameScript>>();

namespace
{
// The delayed-call modes of the first-frame Start call: any of the first three passes.
constexpr uint32_t kStartCallModes = kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame;
constexpr float kStartCallDelay = -10.0f;

// The queue of the manager context; absent only where no frame runs (tools, some tests).
DelayedCallManager* GetDelayedCalls()
{
    return static_cast<DelayedCallManager*>(GetManagerFromContext(kDelayedCallManagerSlot));
}

int32_t DelayedStartCall(Object* object, void*)
{
    static_cast<GameBehaviour*>(object)->CallStartIfNeeded();
    return 0;
}
}

template<class TransferFunction>
void GameBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Read into a local, because SetScriptPPtr compares the incoming ID with m_Script: filling the
    // member directly would make a changed script look unchanged whenever a cache exists, and the
    // old instance would stay.
    PPtr<GameScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    // The instance must exist before its fields arrive.
    if (transfer.IsReadingPPtr())
        SetScriptPPtr(script.GetInstanceID());
    // The script's own serialized fields follow the component's, through the script-field serializer.
    ScriptingObjectPtr instance = GetInstance();
    // Script fields of a generated tree get offsets into the managed instance (marked by bit 31).
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuildTransfer>)
        if (instance != nullptr)
            transfer.SetManagedRange(instance, uint32_t(ScriptingClassGetInstanceSize(ScriptingObjectGetClass(instance))));
    // Without an instance and a cache there is nothing to describe the script's fields, so only
    // the component's own data is transferred.
    if (instance == nullptr || m_ScriptCache == nullptr)
        return;
    // Renamed script fields are registered under their script class's name.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        transfer.SetFrameTypeName(ScriptingClassGetName(GetScriptClass()));
    TransferScriptFields(transfer, instance, GetScriptClass(), &m_ScriptCache->GetSerializationCommandsSlot());
}

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(GameBehaviour, s_GameBehaviourTransfer);

// The list moves onto a temporary head; each behaviour goes back before it is called, so one
// that leaves during its call unlinks from the list and one that joins is not called this time.
void InvokeRenderObjectBehaviours()
{
    ListElement& behaviours = GetRenderObjectBehaviours();
    // The splice below needs at least one node: an empty head links to itself, and copying those
    // links would make pending treat the real head as a behaviour.
    if (IsListEmpty(behaviours))
        return;
    ListElement pending;
    pending.prev = behaviours.prev;
    pending.next = behaviours.next;
    pending.prev->next = &pending;
    pending.next->prev = &pending;
    MakeEmptyList(behaviours);
    // Inserting before the head appends at the tail, so A, B, C are still A, B, C for the next
    // pass. If A destroys C during its call, C unlinks from pending and its turn never comes.
    while (!IsListEmpty(pending))
    {
        auto* node = static_cast<ListNode<Behaviour>*>(pending.next);
        node->RemoveFromList();
        node->InsertBefore(behaviours);
        static_cast<GameBehaviour*>(node->owner)->CallOnRenderObject();
    }
}

// A script component's place among the objects a load wakes: its script's execution order, the
// script found in the object map only (a load would reenter the persistent manager), 0 without it.
int32_t ScriptExecutionOrderOf(Object& scriptComponent)
{
    Object* script = Object::IDToPointer(static_cast<GameBehaviour&>(scriptComponent).GetScriptPPtr().GetInstanceID());
    return script != nullptr && script->IsDerivedFromClassID(GameScript::kClassID) ? static_cast<GameScript*>(script)->GetExecutionOrder() : 0;
}

void InitializeGameBehaviourClass()
{
    RegisterObjectTransferFunctions(GameBehaviour::kClassID, &s_GameBehaviourTransfer);
    RegisterAllMessagesHandler(GameBehaviour::kClassID, &HandleScriptMessage, &CanHandleScriptMessage);
    RegisterFieldRename("GUISkin", "customStyles", "m_CustomStyles");
    RegisterFieldRename("GameBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    InstallScriptLoadingHooks();
    SetScriptHostCallbacks(&GetGameScriptHostCallbacks());
    SetScriptExecutionOrderCallback(&ScriptExecutionOrderOf);
    GetEngineCallbackRegistry().renderObject.Register(&InvokeRenderObjectBehaviours);
}

// The animation module's interface exists once classes post-initialise.
void PostInitializeGameBehaviourClass()
{
    GameBehaviourPropertyBinding::Register();
}

void CleanupGameBehaviourClass()
{
    // Takes back the callbacks that point into this code, so none of these hooks is called once
    // the class is gone.
    GameBehaviourPropertyBinding::Unregister();
    RegisterObjectTransferFunctions(GameBehaviour::kClassID, nullptr);
    UninstallScriptLoadingHooks();
    SetScriptHostCallbacks(nullptr);
    SetScriptExecutionOrderCallback(nullptr);
    GetEngineCallbackRegistry().renderObject.Unregister(&InvokeRenderObjectBehaviours);
}

ListElement* s_RenderObjectList = nullptr;
}

IMPLEMENT_OBJECT_CLASS(GameBehaviour, &InitializeGameBehaviourClass, &PostInitializeGameBehaviourClass, &CleanupGameBehaviourClass)

ListElement& GetRenderObjectBehaviours()
{
    // The pointer doubles as the mark that the head is set up. Linking the head to itself a second
    // time would drop the behaviours already in the list.
    if (s_RenderObjectList == nullptr)
    {
        static ListElement s_List;
        MakeEmptyList(s_List);
        s_RenderObjectList = &s_List;
    }
    return *s_RenderObjectList;
}

GameBehaviour::GameBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_AwakeCalled(0), m_StartCalled(0), m_UseGUILayout(1), m_Destroying(0), m_ScriptCache(nullptr),
      m_Methods(nullptr), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this), m_GUINode(this),
      m_RenderObjectNode(this), m_GUIDisplayMask(1)
{
    // The list head must link to itself from the start, since destruction goes through
    // DetachCoroutines even when no coroutine ever ran.
    MakeEmptyList(m_Coroutines);
}

GameBehaviour::~GameBehaviour()
{
    // These steps may follow CleanupBeforeDestroy, which has then already cleared the cache
    // pointer, so the cache is released once on either path.
    DetachCoroutines(*this);
    RemoveFromUpdateLists();
    if (m_ScriptCache != nullptr)
    {
        m_Methods = nullptr;
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
    }
    if (m_GUIOwnerState != nullptr)
        VORNA_DELETE(m_GUIOwnerState, kMemUtility);
}

void GameBehaviour::CleanupBeforeDestroy()
{
    // Leaving the lists comes first, so no frame pass can reach a component whose methods and
    // cache are being taken away.
    RemoveFromUpdateLists();
    DetachCoroutines(*this);
    ReleaseAudioFilter(*this);
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        // The member is cleared before the release, so anything that looks at the component during
        // Release sees no cache instead of a dying one.
        GameScriptCache* cache = m_ScriptCache;
        m_ScriptCache = nullptr;
        cache->Release();
    }
    Super::CleanupBeforeDestroy();
}

bool GameBehaviour::InstanceIsGone(const GameBehaviour* self, int32_t instanceID)
{
    // The order of the tests matters: self may already be freed, so it is first compared as a
    // plain address with what the ID resolves to, and only a match lets it be dereferenced. A
    // component that survives but lost its managed instance also counts as gone.
    return Object::IDToPointer(instanceID) != self || self->GetInstance() == nullptr;
}

bool GameBehaviour::CallDisableSlots(int32_t instanceID)
{
    // A false result means the component or its instance did not survive the callbacks, and the
    // caller must return without touching members. What the script throws is logged by CallSlot
    // and does not stop the second slot.
    CallSlot(kScriptOnDisable);
    if (InstanceIsGone(this, instanceID))
        return false;
    CallSlot(kScriptOnDisableInternal);
    return !InstanceIsGone(this, instanceID);
}

GameScript* GameBehaviour::GetScript() const
{
    Object* object = m_Script.Get();
    return object != nullptr && object->IsDerivedFromClassID(GameScript::kClassID) ? static_cast<GameScript*>(object) : nullptr;
}

ScriptingClassPtr GameBehaviour::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

bool GameBehaviour::IsRunnable() const
{
    // The one combination refused is a state machine script that is persistent and not shared
    // between animators. The same script is runnable when it is shared or when its object is not
    // persistent, and a component without a cache passes too, which is why callers also test the
    // instance.
    return !(m_ScriptCache != nullptr && m_ScriptCache->IsStateMachineBehaviour() && !m_ScriptCache->IsSharedBetweenAnimators() &&
             IsPersistent());
}

bool GameBehaviour::IsScriptableObject() const
{
    // Without a cache the type is -1, so the answer is false until a script has been bound.
    const int32_t type = m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : -1;
    return type == 1 || type == 2;
}

const char* GameBehaviour::GetName() const
{
    // The component's own m_Name counts only while there is no game object; SetName makes the same
    // choice, so a name set on an attached component renames the whole game object.
    if (GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    return m_Name.c_str();
}

void GameBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

bool GameBehaviour::GetScriptAssetClassName(bool withNamespace, core::string& name) const
{
    // The mutex is held from the lookup until the name is copied out, so the script object cannot
    // go away in between. Only objects already in memory are found; on false, name is untouched
    // and the callers fall back to the class in the cache.
    LockObjectMutex();
    Object* asset = Object::IDToPointer(m_Script.GetInstanceID());
    const bool isScript = asset != nullptr && asset->IsDerivedFromClassID(GameScript::kClassID);
    if (isScript)
    {
        const GameScript& script = *static_cast<GameScript*>(asset);
        name = withNamespace ? script.GetScriptFullClassName() : script.GetScriptClassName();
    }
    UnlockObjectMutex();
    return isScript;
}

core::string GameBehaviour::GetScriptClassName() const
{
    core::string name;
    if (GetScriptAssetClassName(false, name))
        return name;
    ScriptingClassPtr klass = GetScriptClass();
    return klass != nullptr ? ScriptingClassGetName(klass) : "";
}

core::string GameBehaviour::GetScriptClassNameForLog() const
{
    core::string name;
    if (GetScriptAssetClassName(true, name))
        return name;
    ScriptingClassPtr klass = GetScriptClass();
    if (klass == nullptr)
        return core::string();
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    // The prefix is added only for a real namespace: class Enemy in Game gives "Game.Enemy", and
    // without a namespace just "Enemy". With neither asset nor class the result is empty, which
    // RebuildFromScript replaces by "Unknown".
    if (nameSpace == nullptr || nameSpace[0] == '\0')
        return ScriptingClassGetName(klass);
    return core::string(nameSpace) + "." + ScriptingClassGetName(klass);
}

// --- Script binding ---

void GameBehaviour::SetScriptPPtr(int32_t scriptInstanceID, ScriptingObjectPtr existing)
{
    // An unchanged reference keeps the instance and its field values. The cache is tested as well
    // because a fresh component may hold the same ID, for example 0, without ever having been
    // built.
    if (scriptInstanceID == m_Script.GetInstanceID() && m_ScriptCache != nullptr)
    {
        CheckMissingScript();
        return;
    }
    m_Script = PPtr<GameScript>(scriptInstanceID);
    GameScript* script = GetScript();
    // The component leaves the managers while the old method table is still in place, since
    // RemoveFromManager needs it for OnDisable and for cancelling Start. Rejoining afterwards
    // links the nodes that the new script's methods call for.
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    const int32_t instanceID = GetInstanceID();
    RebuildFromScript(script != nullptr ? script->GetScriptClass() : nullptr, existing, script);
    // The script's constructor may have destroyed this component.
    if (wasAdded && Object::IDToPointer(instanceID) == this)
        AddToManager();
}

// Unlike the other setters this does not take the component out of the managers around the
// rebuild, so it suits one that has not joined them yet.
void GameBehaviour::SetScriptFromProducedObject(int32_t scriptInstanceID, GameScript* script)
{
    // The component's own read then finds the same reference and only re-checks it: it must
    // not load the script while loading.
    m_Script = PPtr<GameScript>(scriptInstanceID);
    RebuildFromScript(script != nullptr ? script->GetScriptClass() : nullptr, nullptr, script);
}

void GameBehaviour::SetScript(ScriptingClassPtr klass, ScriptingObjectPtr existing)
{
    // This path leaves m_Script as it is, so the class alone decides the binding; like
    // SetScriptPPtr it brackets the rebuild with leaving and rejoining the managers.
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    const int32_t instanceID = GetInstanceID();
    RebuildFromScript(klass, existing, nullptr);
    // The script's constructor may have destroyed this component.
    if (wasAdded && Object::IDToPointer(instanceID) == this)
        AddToManager();
}

void GameBehaviour::SetScriptFromClass(ScriptingClassPtr klass, ScriptingObjectPtr existing)
{
    if (klass == nullptr)
    {
        CheckMissingScript();
        return;
    }
    // A class that has a usable script asset is bound through the asset's reference, so that
    // m_Script is set and can be serialized; a class without an asset is bound directly.
    if (GameScript* script = FindRuntimeScriptByClass(klass))
    {
        const char* className = ScriptingClassGetName(klass);
        if (script->GetScriptType() < 0 || script->GetScriptType() > 2)
            ErrorStringObject(FormatString("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.",
                                           className)
                                  .c_str(),
                              GetInstanceID());
        else if (script->GetScriptClass() == nullptr)
            ErrorStringObject(
                FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!", className).c_str(),
                GetInstanceID());
        else
        {
            SetScriptPPtr(script->GetInstanceID(), existing);
            return;
        }
    }
    SetScript(klass, existing);
}

void GameBehaviour::CopyScriptFrom(const GameBehaviour& source)
{
    // The asset reference is preferred, and the class is the fallback for a source that was bound
    // without an asset.
    if (source.GetScript() != nullptr)
        SetScriptPPtr(source.m_Script.GetInstanceID());
    else
        SetScriptFromClass(source.GetScriptClass());
}

void GameBehaviour::ReleaseInstanceAndCache()
{
    // The instance is let go before the method table and cache that describe its class, so no
    // instance is ever left without them.
    if (GetInstance() != nullptr)
        SetCachedScriptingObject(nullptr);
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        GameScriptCache* cache = m_ScriptCache;
        m_ScriptCache = nullptr;
        cache->Release();
    }
}

void GameBehaviour::RebuildFromScript(ScriptingClassPtr klass, ScriptingObjectPtr existing, GameScript* script)
{
    ReleaseInstanceAndCache();
    // When a script asset is given, its class wins over klass. The cache is acquired even for a
    // null class, because its script type is what tells the cases below apart.
    ScriptingClassPtr scriptClass = script != nullptr ? script->GetScriptClass() : klass;
    m_ScriptCache = GameScriptCache::Acquire(scriptClass, GetInstanceID());

    if (!m_ScriptCache->HasValidScriptType())
    {
        // The warnings are limited to a playing world. In either case the component keeps the
        // cache but has no methods and no instance, and the life cycle methods turn back on that
        // missing instance.
        if (IsWorldPlaying())
        {
            core::string name = GetScriptClassNameForLog();
            if (name.empty())
                name = "Unknown";
            core::string text;
            switch (m_ScriptCache->GetScriptType())
            {
                case GameScriptCache::kGenericClass:
                    text = FormatString("The class named '%s' is generic. Generic GameBehaviours are not supported!", name.c_str());
                    break;
                case GameScriptCache::kAbstractClass:
                    text = FormatString("The class named '%s' is abstract. The script class can't be abstract!", name.c_str());
                    break;
                case GameScriptCache::kNotDerivedFromScriptBase:
                    text = FormatString("The class named '%s' is not derived from GameBehaviour or ScriptableObject!", name.c_str());
                    break;
                default:
                    text = "The referenced script on this Behaviour is missing!";
                    break;
            }
            WarningStringObject(text.c_str(), GetInstanceID());
        }
        return;
    }

    m_Methods = m_ScriptCache->GetMethods();
    // An instance that already exists is only tied to this component; its constructor is not run
    // again.
    if (existing != nullptr)
    {
        GetOrCreateScriptingWrapperLocked(*this, existing);
        return;
    }
    // The constructor is script code and may throw. That is logged separately from a missing
    // instance, because the two are independent results.
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr instance = ScriptingObjectNewForNativeWithConstructor(scriptClass, this, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, GetInstanceID());
    if (instance == nullptr && IsWorldPlaying())
        WarningStringObject(FormatString("The script behaviour '%s' could not be instantiated!", GetScriptClassNameForLog().c_str()).c_str(),
                            GetInstanceID());
}

void GameBehaviour::CheckMissingScript() const
{
    // A cache alone is not enough: one acquired for a null class exists but has no class, and that
    // is reported as missing too.
    if (m_ScriptCache != nullptr && m_ScriptCache->GetClass() != nullptr)
        return;
    if (!IsWorldPlaying())
        return;
    GameObject* gameObject = GetGameObjectPtr();
    WarningStringObject(FormatString("The referenced script on this Behaviour (Game Object '%s') is missing!",
                                     gameObject != nullptr ? gameObject->GetName() : "<null>")
                            .c_str(),
                        GetInstanceID());
}

// --- Life cycle ---

namespace
{
// One call without arguments, logging what it throws with the component's instance ID (taken
// before the call: the method may destroy the component before it throws); false when it threw.
__attribute__((always_inline)) inline bool CallWithoutArguments(ScriptingMethodPtr method, ScriptingObjectPtr instance, int32_t instanceID)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvokeWithoutArgumentsInline(method, instance, &exception);
    if (exception == nullptr)
        return true;
    LogScriptingException(exception, instanceID);
    return false;
}

// The same on the component's own instance while its handle holds it: the call counts no
// reference of its own (should the component let go of its instance during the call, the
// handle's reference keeps it until the call ends).
__attribute__((always_inline)) inline void CallOwnInstanceWithoutArguments(ScriptingMethodPtr method, ScriptingObjectPtr instance,
                                                                           int32_t instanceID)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvokeWithoutArgumentsOnHandleTargetInline(method, instance, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, instanceID);
}
}

bool GameBehaviour::CallSlot(int32_t slot)
{
    ScriptingMethodPtr method = GetMethod(static_cast<size_t>(slot));
    ScriptingObjectPtr instance = GetInstance();
    // A method the script does not have counts as success. CallAwake relies on this, as it
    // disables the component on false and must not do so merely because there is no Awake.
    if (method == nullptr || instance == nullptr)
        return true;
    return CallWithoutArguments(method, instance, GetInstanceID());
}

void GameBehaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr)
        gameObject->UpdateChangeNotificationMask();
    if (GetInstance() == nullptr)
    {
        Super::AwakeFromLoad(mode);
        return;
    }
    const int32_t instanceID = GetInstanceID();
    // Runs before the enable decisions and even for a disabled component, provided it is active;
    // it is the first call here that may destroy the component.
    if ((mode & kAwakeDidApplyAnimation) != 0 && IsActive() && IsRunnable())
    {
        CallSlot(kScriptOnDidApplyAnimationProperties);
        if (InstanceIsGone(this, instanceID))
            return;
    }
    const bool active = gameObject != nullptr && IsActive();
    if (IsRunnable() && GetEnabled() && active)
    {
        // Awake and OnEnable come with joining the managers.
        Super::AwakeFromLoad(mode);
        return;
    }
    // What remains is a component that will not join the managers now. A disabled component on an
    // active game object gets Awake without OnEnable. A ScriptableObject has no game object, so
    // active is false, but alsoEnable gives it both calls. Once m_AwakeCalled is 1, both
    // conditions are false and neither call repeats.
    const bool awakeDue = IsRunnable() && m_AwakeCalled == 0 && active;
    bool alsoEnable = false;
    if (m_AwakeCalled == 0 && m_ScriptCache != nullptr)
    {
        // For a state machine script this is the same test as IsRunnable, so a persistent unshared
        // one gets no calls from here.
        const bool stateMachine = m_ScriptCache->IsStateMachineBehaviour() && (m_ScriptCache->IsSharedBetweenAnimators() || !IsPersistent());
        alsoEnable = stateMachine || IsScriptableObject();
    }
    if (awakeDue || alsoEnable)
    {
        CallAwake();
        if (InstanceIsGone(this, instanceID))
            return;
        if (alsoEnable)
        {
            CallSlot(kScriptOnEnable);
            if (InstanceIsGone(this, instanceID))
                return;
        }
    }
    Super::AwakeFromLoad(mode);
}

void GameBehaviour::CallAwake()
{
    // Set before any script code runs, so that a script which toggles its own component inside
    // Awake does not start a second Awake.
    m_AwakeCalled = 1;
    const int32_t instanceID = GetInstanceID();
    CallSlot(kScriptInternalAwake);
    if (InstanceIsGone(this, instanceID))
        return;
    // An Awake that throws disables the component, unless it also destroyed it. AddToManager
    // checks the enabled state afterwards, so OnEnable does not follow a failed Awake.
    const bool succeeded = CallSlot(kScriptAwake);
    if (!succeeded && !InstanceIsGone(this, instanceID))
        SetEnabled(false);
}

void GameBehaviour::CallStart()
{
    if (m_StartCalled != 0)
        return;
    // Start can become due through the delayed call, an update hook or the render pass. Marking it
    // first lets whichever comes first run it once, also when Start itself leads back here.
    m_StartCalled = 1;
    const int32_t instanceID = GetInstanceID();
    for (int32_t slot : {kScriptMain, kScriptStart})
    {
        if (ScriptingMethodPtr method = GetMethod(static_cast<size_t>(slot)))
        {
            // Main runs before Start, and both go through the call that can turn a returned
            // enumerator into a coroutine. The method is looked up anew for each slot, as the
            // first call may have changed the script.
            CallMethodAndStartCoroutine(*this, method, nullptr);
            if (InstanceIsGone(this, instanceID))
                return;
        }
    }
}

// Inline in the three hooks: it runs for every script of every update list each frame.
__attribute__((always_inline)) inline void GameBehaviour::CallUpdateSlot(int32_t slot)
{
    if (GetInstance() == nullptr || !IsRunnable())
        return;
    // Start precedes the script's first update even when the queued Start call has not run yet, as
    // for a component added in the middle of a frame.
    if (m_StartCalled == 0)
    {
        const int32_t instanceID = GetInstanceID();
        CallStart();
        if (InstanceIsGone(this, instanceID))
            return;
    }
    // Looked up only after Start, which may have replaced the script and with it the method table;
    // the instance is read again below for the same reason.
    ScriptingMethodPtr method = GetMethod(static_cast<size_t>(slot));
    if (method == nullptr)
        return;
    // The game object's pointer is resolved on every member of an update list: its state is read inline.
    const GameObject* gameObject = GetGameObjectIfResolved();
    if ((gameObject != nullptr ? gameObject->IsActive() : IsActive()) && !AreScriptFrameHooksEmpty())
    {
        // The variant that counts no reference depends on the GC handle keeping the instance
        // alive, so it is used only when there is a handle.
        if (GetScriptingGCHandle() != 0)
            CallOwnInstanceWithoutArguments(method, GetInstance(), GetInstanceID());
        else
            CallWithoutArguments(method, GetInstance(), GetInstanceID());
    }
}

void GameBehaviour::Update()
{
    CallUpdateSlot(kScriptUpdate);
}

void GameBehaviour::FixedUpdate()
{
    CallUpdateSlot(kScriptFixedUpdate);
}

void GameBehaviour::LateUpdate()
{
    CallUpdateSlot(kScriptLateUpdate);
}

void GameBehaviour::CallOnRenderObject()
{
    if (GetInstance() == nullptr || !IsRunnable())
        return;
    const int32_t instanceID = GetInstanceID();
    CallStartIfNeeded();
    // Start may have destroyed or deactivated the component, so both are tested after it and not
    // at the top.
    if (!InstanceIsGone(this, instanceID) && IsActive() && !AreScriptFrameHooksEmpty())
        CallSlot(kScriptOnRenderObject);
}

void GameBehaviour::AddToManager()
{
    if (GetInstance() == nullptr || !IsRunnable())
        return;
    const int32_t instanceID = GetInstanceID();
    DelayedCallManager* calls = GetDelayedCalls();
    // Queued before any script code runs, and only for a script with Start or Main. The call is
    // keyed by instance ID, not by pointer, so it does not reach a component that Awake destroys.
    if (calls != nullptr && (GetMethod(kScriptStart) != nullptr || GetMethod(kScriptMain) != nullptr))
        calls->CallDelayed(&DelayedStartCall, instanceID, nullptr, nullptr, kStartCallModes, kStartCallDelay, 0.0f);
    AddToUpdateLists();
    // Awake runs only on the first join; a component that is disabled and enabled again goes
    // straight to OnEnable. The enabled test covers a script that switched itself off in Awake or
    // whose Awake threw.
    if (m_AwakeCalled == 0)
    {
        CallAwake();
        if (InstanceIsGone(this, instanceID) || !GetEnabled())
            return;
    }
    // Awake may have deactivated the game object, so OnEnable needs a fresh look at the active
    // state.
    if (IsActive())
        CallSlot(kScriptOnEnable);
    if (InstanceIsGone(this, instanceID))
        return;
    const ScriptImageEffectHooks& imageEffects = GetScriptImageEffectHooks();
    if (GetMethod(kScriptOnRenderImage) != nullptr && imageEffects.behaviourEnabled != nullptr)
    {
        imageEffects.behaviourEnabled(*this);
        if (InstanceIsGone(this, instanceID))
            return;
    }
    SetAudioFilterBypass(*this, false);
}

void GameBehaviour::RemoveFromManager()
{
    // The lists are left before any script code runs, and also for a component without an
    // instance, so the early returns below cannot leave a node linked.
    RemoveFromUpdateLists();
    const ScriptImageEffectHooks& imageEffects = GetScriptImageEffectHooks();
    if (GetMethod(kScriptOnRenderImage) != nullptr && imageEffects.behaviourDisabled != nullptr)
        imageEffects.behaviourDisabled(*this);
    if (!IsRunnable() || GetInstance() == nullptr)
        return;
    const int32_t instanceID = GetInstanceID();
    // OnDisable is paired with an earlier Awake; a component that never woke gets none. When the
    // script destroys the component here, the rest is skipped, as the members may no longer be
    // read.
    if (m_AwakeCalled != 0 && !CallDisableSlots(instanceID))
        return;
    DelayedCallManager* calls = GetDelayedCalls();
    // A component disabled before its first frame must not get Start while disabled. AddToManager
    // queues the call again when it rejoins.
    if (calls != nullptr && (GetMethod(kScriptStart) != nullptr || GetMethod(kScriptMain) != nullptr))
        calls->CancelCallDelayed(instanceID, &DelayedStartCall);
    SetAudioFilterBypass(*this, true);
}

void GameBehaviour::AddToUpdateLists()
{
    GameScript* script = GetScript();
    // Scripts bound by class alone have no asset and run at order 0. A node joins only the lists
    // whose method the script has, so a script without Update costs nothing in the update pass.
    const int32_t order = script != nullptr ? script->GetExecutionOrder() : 0;
    if (GetMethod(kScriptUpdate) != nullptr)
        GetBehaviourManager().AddToList(m_UpdateNode, order);
    if (GetMethod(kScriptFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddToList(m_FixedUpdateNode, order);
    if (GetMethod(kScriptLateUpdate) != nullptr)
        GetLateBehaviourManager().AddToList(m_LateUpdateNode, order);
    if (GetMethod(kScriptOnRenderObject) != nullptr)
    {
        // Unlinking first makes a repeated add move the node to the tail instead of linking it
        // twice.
        m_RenderObjectNode.RemoveFromList();
        m_RenderObjectNode.InsertBefore(GetRenderObjectBehaviours());
    }
    if (GetMethod(kScriptOnGUI) != nullptr)
    {
        // This block has to stay last, since the return without the IMGUI module ends the whole
        // method.
        IIMGUI* gui = GetIMGUIModule();
        if (gui == nullptr)
        {
            PrintConsole("OnGUI function detected on GameBehaviour, but not called, because IMGUI module is stripped.\n");
            return;
        }
        m_GUIDisplayMask = gui->GetGUITargetDisplayMask(GetScriptClass());
        gui->AddGUIBehaviour(m_GUINode);
    }
}

GUIOwnerState& GameBehaviour::GetGUIOwnerState()
{
    // Created on first use, so scripts without a GUI carry no state; the destructor deletes it
    // under the same memory label.
    if (m_GUIOwnerState == nullptr)
        m_GUIOwnerState = VORNA_NEW(GUIOwnerState, kMemUtility)();
    return *m_GUIOwnerState;
}

bool GameBehaviour::DoGUI(int32_t layoutFlag, int32_t skinMode, int32_t display)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingMethodPtr onGUI = GetMethod(kScriptOnGUI);
    IIMGUI* gui = GetIMGUIModule();
    if (instance == nullptr || onGUI == nullptr || gui == nullptr || AreScriptFrameHooksEmpty())
        return false;
    // False means nothing was called. The last argument tells the module whether a GC handle holds
    // the instance, the same distinction CallUpdateSlot makes.
    return gui->DoBehaviourGUI(display, GetGUIOwnerState(), layoutFlag, skinMode, instance, onGUI, GetInstanceID(),
                               GetScriptingGCHandle() != 0);
}

void GameBehaviour::RemoveFromUpdateLists()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
}

void GameBehaviour::WillDestroyComponent()
{
    // A script that destroys the same component again from OnDisable or OnDestroy comes back here;
    // the mark stops the callbacks from nesting and reports the attempt.
    if (m_Destroying != 0)
    {
        ErrorStringObject("DestroyImmediate should not be called on the same game object when destroying a GameBehaviour", GetInstanceID());
        return;
    }
    m_Destroying = 1;
    if (GetInstance() == nullptr || m_AwakeCalled == 0)
        return;
    const int32_t instanceID = GetInstanceID();
    // Scriptable objects get OnEnable straight from AwakeFromLoad and not from the managers, so
    // their OnDisable is due here. Ordinary components get theirs from RemoveFromManager. Without
    // an Awake neither OnDisable nor OnDestroy is called.
    if (IsScriptableObject() && !CallDisableSlots(instanceID))
        return;
    CallSlot(kScriptOnDestroy);
}

void GameBehaviour::Deactivate(DeactivateOperation operation)
{
    // Coroutines end with deactivation and not with disabling: RemoveFromManager leaves them
    // running.
    StopAllCoroutines(*this);
    Super::Deactivate(operation);
}

bool GameBehaviour::DisableForUnload()
{
    if (GetScript() == nullptr || GetInstance() == nullptr)
        return true;
    // These are the objects that AwakeFromLoad enables directly, so they are disabled directly
    // too; ordinary components return true without a call. False is returned only when the
    // callbacks did away with the object.
    const bool stateMachine = m_ScriptCache != nullptr && m_ScriptCache->IsStateMachineBehaviour() && IsRunnable();
    if (!IsScriptableObject() && !stateMachine)
        return true;
    return CallDisableSlots(GetInstanceID());
}

uint32_t GameBehaviour::GetChangeNotificationMask() const
{
    if (GetInstance() == nullptr || m_Methods == nullptr || !IsMessageHandlerRegistryCreated())
        return 0;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    auto has = [&](const char* name) {
        // Message methods follow the fixed slots in the method table, so the registry's index is
        // shifted by kFirstBuiltinMessage. An unknown message has a negative index, which must be
        // rejected before the conversion to size_t.
        const int32_t index = registry.FindMessageIndex(name);
        return index >= 0 && GetMethod(GameScriptCache::kFirstBuiltinMessage + static_cast<size_t>(index)) != nullptr;
    };
    // Each bit stands for a group of messages and is set when the script has at least one of them:
    // OnCollisionEnter together with OnTriggerStay gives 0x2 | 0x200 = 0x202, and OnCollisionExit
    // beside OnCollisionEnter adds nothing.
    uint32_t mask = 0;
    if (has("OnCollisionStay"))
        mask |= 0x1;
    if (has("OnCollisionEnter") || has("OnCollisionExit"))
        mask |= 0x2;
    if (has("OnWillRenderObject"))
        mask |= 0x10;
    if (has("OnAnimatorMove"))
        mask |= 0x40;
    if (has("OnAnimatorIK"))
        mask |= 0x80;
    if (has("OnCollisionEnter2D") || has("OnCollisionExit2D") || has("OnCollisionStay2D"))
        mask |= 0x100;
    if (has("OnTriggerStay"))
        mask |= 0x200;
    return mask;
}
