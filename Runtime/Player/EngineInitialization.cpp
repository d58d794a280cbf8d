/*
 * Starts the engine in two stages and shuts it down again. InitializeEngine sets up classes,
 * modules and core services, and InitializeEngineGraphics then adds job workers, built-in
 * resources and shaders. CleanupEngine ends loading first, deletes objects in widening passes, and
 * only then frees the class, module, graphics and thread state those objects may still use. The
 * registration lists must be set before InitializeEngine runs. Static flags keep module
 * registration and graphics setup from being repeated.
 */
#include "Runtime/Player/EngineInitialization.h"

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Player/PlayerScreenSteps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/VersionString.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
ClassRegistrationList s_ClassRegistrationList = nullptr;
ModuleRegistrationList s_ModuleRegistrationList = nullptr;
// Nothing sets this back to false, so modules are registered once per process, even when the
// engine is cleaned up and initialized again.
bool s_ModulesRegistered = false;
bool s_GraphicsInitialized = false;

const int32_t kLastCleanedManagerSlot = 26;
// Flags-word bit 16: objects the first passes leave to the last ones.
const uint32_t kKeptUntilLastHideFlag = 1u << (16 - 14);

// Bit 16 of the flags word is bit 2 of the hide flags, value 4, as the hide flags start at bit 14.
bool IsKeptUntilLast(const Object& object)
{
    return (object.GetHideFlags() & kKeptUntilLastHideFlag) != 0;
}

// An object without a transform counts as a root too. hasTransform lets the caller tell the two
// cases apart.
bool IsRootGameObject(GameObject& gameObject, bool& hasTransform)
{
    Transform* transform = gameObject.QueryComponent<Transform>();
    hasTransform = transform != nullptr;
    return transform == nullptr || transform->GetParent() == nullptr;
}

// One destroy pass over the game objects. The first takes objects without a transform or at the
// root and skips those kept until last; the second takes every remaining root.
void DestroyGameObjects(bool secondPass)
{
    dynamic_array<int32_t> ids;
    Object::FindAllDerivedObjectIDs(GameObject::kClassID, ids, false);
    for (int32_t id : ids)
    {
        // The IDs were collected before anything was destroyed, and destroying one object may
        // remove others from the list, so each ID is looked up again and a null is skipped.
        GameObject* gameObject = static_cast<GameObject*>(Object::IDToPointer(id));
        if (gameObject == nullptr || gameObject->IsPersistent())
            continue;
        bool hasTransform = false;
        const bool root = IsRootGameObject(*gameObject, hasTransform);
        // A kept root with a transform is passed over the first time and taken the second. A kept
        // object without a transform is taken by neither pass and stays for DeleteObjects.
        // Children are not taken on their own while they have a parent.
        const bool take = secondPass ? hasTransform && root : root && !IsKeptUntilLast(*gameObject);
        if (take)
            DestroyObjectHighLevel(gameObject);
    }
}

// Each pass covers everything the one before it did and more: first neither managers nor kept
// objects, then kept objects as well, then managers too.
enum DeletePass
{
    kDeleteUnmarkedNonManagers,
    kDeleteNonManagers,
    kDeleteEverything,
};

// The caller must already hold the object mutex, since objects are removed with DeleteLocked.
// CleanupEngineObjects takes it around all three passes.
void DeleteObjects(DeletePass pass)
{
    dynamic_array<int32_t> ids;
    Object::FindAllDerivedObjectIDs(Object::kClassID, ids, false);
    for (int32_t id : ids)
    {
        // An earlier deletion in this loop may have removed this object as well.
        Object* object = Object::IDToPointer(id);
        if (object == nullptr)
            continue;
        const bool manager = IsDerivedFrom(object->GetStoredClassID(), GameManager::kClassID);
        if (pass != kDeleteEverything && manager)
            continue;
        if (pass == kDeleteUnmarkedNonManagers && IsKeptUntilLast(*object))
            continue;
        Object::DeleteLocked(object);
    }
}
}

// Only stores the list. It has an effect if set before InitializeEngine, which calls it ahead of
// RegisterAllClasses.
void SetClassRegistrationList(ClassRegistrationList list)
{
    s_ClassRegistrationList = list;
}

void SetModuleRegistrationList(ModuleRegistrationList list)
{
    s_ModuleRegistrationList = list;
}

void EnsureModulesRegistered()
{
    if (s_ModulesRegistered)
        return;
    // Set before the list runs, so a nested call from a module's registration returns at once
    // instead of registering everything again.
    s_ModulesRegistered = true;
    if (s_ModuleRegistrationList != nullptr)
        s_ModuleRegistrationList();
    // Invoked even without a module list, so callbacks registered by other means still run.
    GetEngineCallbackRegistry().moduleBeforeInitialize.Invoke();
}

// The order matters: class registration comes before the class ID and message handler setup, and
// modules are registered before moduleCreateInterface is invoked, so that their callbacks are in
// place.
bool InitializeEngine()
{
    Thread::InitMainThreadID();
    CreateBatchDeleteThread();
    if (s_ClassRegistrationList != nullptr)
        s_ClassRegistrationList();
    RegisterAllClasses();
    CreateAsyncReadManager();
    CreateMessageHandlerRegistry();
    GetManagerContext().InitializeClassIDs();
    EnsureModulesRegistered();
    GetEngineCallbackRegistry().moduleCreateInterface.Invoke();
    CreateScreenManager();
    InstallPlayerScreenSteps();
    InitializeAllClasses();
    // The object model's own classes get their transfer functions from the serializer.
    RegisterCoreTransferFunctions();
    // CleanupEngine removes this hook again before it deletes the objects that ResetAfterSceneLoad
    // works on.
    SetPostSceneLoadTasks(&ResetAfterSceneLoad);
    return true;
}

// A second call returns true without doing anything until CleanupEngineGraphics has cleared the
// flag.
bool InitializeEngineGraphics()
{
    if (s_GraphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s\n", GetEngineVersionText());
    CreateMainJobSystem();
    GetBackgroundJobQueue().CreateBackgroundWorkers();
    PostInitializeAllClasses();
    BuildMessageHandlerMatrix();
    InitializeBuiltinResources();
    InitializeShaderGraphics(GetActiveColorSpace);
    StaticVertexFormat::InitializeAll();
    if (GraphicsSettings* graphicsSettings = TryGetGraphicsSettings())
        graphicsSettings->PreloadShaderVariantCollections();
    // Set before the callbacks, so a handler that asks IsEngineGraphicsInitialized gets true.
    s_GraphicsInitialized = true;
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Invoke();
    return true;
}

bool IsEngineGraphicsInitialized()
{
    return s_GraphicsInitialized;
}

bool CleanupEngineGraphics()
{
    if (s_GraphicsInitialized)
    {
        // Handlers run while the built-in resources still exist and the flag is still true.
        GetEngineCallbackRegistry().willCleanupEngineGraphics.Invoke();
        DestroyBuiltinResources();
        s_GraphicsInitialized = false;
    }
    return true;
}

// Destroys game objects through the high-level path first, then deletes whatever remains directly
// under the locks. Managers outlast the other objects, so destructors of ordinary objects run
// while the managers are still there.
void CleanupEngineObjects()
{
    GetEngineCallbackRegistry().willCleanupObjects.Invoke();
    DestroyGameObjects(false);
    DestroyGameObjects(true);

    // The loading thread must not register objects while they are deleted. The persistent
    // manager's lock is taken first, as its reads take it before the object lock (the managers'
    // unpersisting below takes both).
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (persistent != nullptr)
        persistent->Lock();
    LockObjectMutex();
    DeleteObjects(kDeleteUnmarkedNonManagers);
    // Runs between the two passes: unmarked objects are gone, while kept ones and managers still
    // exist. Both locks are held, so a handler must not wait for a thread that needs either.
    GetEngineCallbackRegistry().didDeleteObjects.Invoke();
    DeleteObjects(kDeleteNonManagers);
    // Goes from slot 26 down to 1, so higher slots are deleted before lower ones. Slot 0 is not
    // visited here.
    for (int32_t slot = kLastCleanedManagerSlot; slot >= 1; --slot)
    {
        Object* manager = GetManagerFromContext(slot);
        if (manager == nullptr)
            continue;
        // Has to come before the deletion, because it needs the manager's instance ID.
        if (persistent != nullptr)
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), true);
        Object::DeleteLocked(manager);
        // Empties the slot so that later lookups, including those from destructors in the final
        // pass, find null instead of a deleted manager.
        SetManagerInContext(slot, nullptr);
    }
    DeleteObjects(kDeleteEverything);
    UnlockObjectMutex();
    if (persistent != nullptr)
        persistent->Unlock();
}

// Runs on the reverse principle of start-up: the users of a service go before the service. Moving
// a step up risks freeing state that a later destructor or callback still reads.
void CleanupEngine()
{
    // Loads go before the objects: a taken load integrates into this engine and a queued one is
    // cancelled. Left behind, one would integrate into the next engine with instance IDs of this
    // engine's identifier map, which the next engine hands out again to other objects.
    DestroyPreloadManager();
    if (HasGfxDevice())
        CurrentGfxDevice()->FinishCommands();
    SetPostSceneLoadTasks(nullptr);
    CleanupEngineObjects();
    // Destructors the batch-delete thread still runs reach class state (the light list) that the
    // class clean-ups below free.
    WaitForBatchDeletes();
    UnregisterCoreTransferFunctions();
    CleanupAllClasses();
    // Covers a clean-up without an earlier InitializeEngine: the modules must be registered for
    // their moduleCleanup callbacks to be found.
    EnsureModulesRegistered();
    GetEngineCallbackRegistry().moduleCleanup.Invoke();
    // Does nothing when graphics were never initialized or were already cleaned up by a separate
    // call.
    CleanupEngineGraphics();
    ShutdownBatchDeleteThread();
    GetBackgroundJobQueue().Stop();
    DestroyMainJobSystem();
    DestroyScreenManager();
}

// Brings global state back in order after a scene load. Each manager step is skipped when its
// manager is absent, so this also works in a setup without physics or delayed calls.
void ResetAfterSceneLoad()
{
    GetEngineCallbackRegistry().afterSceneLoad.Invoke();
    if (HasGfxDevice())
        CurrentGfxDevice()->ResetCachedState();
    ClearLogMessageOnce();
    ScriptingCollectGarbage();
    if (Object* physics = GetManagerFromContext(kPhysicsManagerSlot))
        physics->AwakeFromLoad(kAwakeFromLoadDefault);
    // The cast is unchecked and relies on this slot holding nothing but a DelayedCallManager.
    if (Object* delayedCalls = GetManagerFromContext(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(delayedCalls)->Update(kAfterLoadingCompleted);
    if (QualitySettings* quality = GetQualitySettingsUnchecked())
        quality->ApplyLevel(-1, false);
}
