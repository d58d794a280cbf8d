/*
 * Carries a scene load across two threads. Perform reads the files on the loading thread and
 * splits the result: scene objects go to m_AwakeQueue, and what remains is handed to
 * LoadOperation's integration queue. CanIntegrate then holds activation back by one step, and
 * IntegrateMainThread registers and awakes the queued objects between PushIntegratingScene and
 * PopIntegratingScene. m_Scene ties the phases together, so it has to be set before the operation
 * is queued, and it is dropped once integration ends. The unused-asset operation at the end
 * follows the same two-phase pattern.
 */
#include "Runtime/SceneManager/LoadSceneOperation.h"

#include <set>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"
#include "Runtime/Misc/ProceduralWorkHooks.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : int32_t
{
    kMaterialClassID = 21,
    kTextureClassID = 27,
    kMeshClassID = 43,
    kAnimationClipClassID = 74,
    kSpriteClassID = 213,
};

// While this is null, Perform falls back to SortInLoadOrder.
ScenePreloadCollectFunction s_CollectPreload = nullptr;

// Perform records a scene-file entry as a scene object only when its class fails this test, so a
// mesh embedded in the scene file is loaded but not awakened with the scene.
bool IsAssetClass(int32_t classID)
{
    const int32_t assets[] = { kMaterialClassID, kSpriteClassID, kAnimationClipClassID, kTextureClassID, kMeshClassID };
    for (int32_t asset : assets)
        if (classID == asset || IsDerivedFrom(classID, asset))
            return true;
    return false;
}

// Narrower than IsAssetClass: materials and sprites are left out, so the load callback in Perform
// queues just clips, textures, meshes and classes derived from them.
bool IsIntegratedAssetClass(int32_t classID)
{
    const int32_t assets[] = { kAnimationClipClassID, kTextureClassID, kMeshClassID };
    for (int32_t asset : assets)
        if (classID == asset || IsDerivedFrom(classID, asset))
            return true;
    return false;
}
}

void SetScenePreloadCollectFunction(ScenePreloadCollectFunction function)
{
    s_CollectPreload = function;
}

LoadSceneOperation::LoadSceneOperation() : m_AwakeQueue(kMemSerialization)
{
}

LoadSceneOperation::~LoadSceneOperation()
{
    RuntimeSceneManager* manager = GetSceneManagerPtr();
    if (m_Scene != nullptr && m_Scene->loadState == kSceneLoading && manager != nullptr)
        manager->RemoveScene(*m_Scene);
}

void LoadSceneOperation::Perform()
{
    if (const auto loadStarted = GetProceduralWorkHooks().loadStarted)
        loadStarted();
    PersistentManager& persistent = GetPersistentManager();
    const char* preloadPath = m_Scene != nullptr ? m_Scene->sharedAssetsPath.c_str() : "";
    const char* scenePath = m_SceneFilePath.c_str();

    dynamic_array<int32_t> preload(kMemSerialization);
    if (preloadPath[0] != '\0')
    {
        int32_t id = persistent.GetInstanceIDForPath(preloadPath, 1);
        // An object already in memory is reused; a read happens only when the path has an ID but
        // no object yet. An ID of 0 leaves the preload list empty.
        Object* object = id != 0 ? Object::IDToPointerLocked(id, Object::kIDToPointerThreadSafe) : nullptr;
        if (object == nullptr && id != 0)
            object = persistent.ReadObjectThreaded(id);
        std::vector<core::string> dependencies;
        if (object != nullptr && object->GetClassID() == PreloadData::kClassID)
        {
            const PreloadData& data = *static_cast<PreloadData*>(object);
            for (const PPtr<Object>& asset : data.m_Assets)
                preload.push_back(asset.GetInstanceID());
            dependencies = data.m_Dependencies;
        }
        // Scripts first, then by file and position, with what the bundles depended on contribute.
        if (s_CollectPreload != nullptr && !dependencies.empty())
            s_CollectPreload(dependencies, preload);
        else
            persistent.SortInLoadOrder(preload.data(), preload.size());
    }

    // A load error is reported but does not end the operation; the steps below still run.
    core::string error = persistent.GetLoadErrorText(scenePath);
    if (!error.empty())
        ErrorString(error.c_str());

    // Held until Unlock at the end, so reading, queue hand-over and file unloading form one unit.
    // Nothing releases it automatically: an early return added in between would leave it locked.
    persistent.Lock();
    dynamic_array<int64_t> localIDs(kMemSerialization);
    dynamic_array<int32_t> classIDs(kMemSerialization);
    persistent.LoadFileCompletely(scenePath, localIDs, classIDs);
    dynamic_array<int64_t> kept(kMemSerialization);
    // These positions index kept, not localIDs, because instanceIDs is later laid out like kept.
    // For a file holding a global manager, a game object, a mesh and a transform, kept gets the
    // last three and the positions are 0 and 2. The position is therefore stored before kept
    // grows.
    dynamic_array<size_t> sceneObjectPositions(kMemSerialization);
    for (size_t i = 0; i < localIDs.size(); ++i)
    {
        // Global managers inside a scene file are ignored.
        if (classIDs[i] == GlobalGameManager::kClassID || IsDerivedFrom(classIDs[i], GlobalGameManager::kClassID))
            continue;
        if (!IsAssetClass(classIDs[i]))
            sceneObjectPositions.push_back(kept.size());
        kept.push_back(localIDs[i]);
    }

    LoadProgress progress;
    progress.progress = GetProgressField();
    // Reading gets 0.9 of the reported progress; IntegrateMainThread sets the final 1.0. With 30
    // preloads and 70 kept scene entries the total is 100.
    progress.weight = 0.9f;
    progress.total = static_cast<float>(preload.size() + kept.size());
    // The lambda captures nothing; the operation reaches it through self, supplied as the second
    // value of the entry.
    progress.callbacks.push_back({ [](void* self, Object& object) {
                                      if (IsIntegratedAssetClass(object.GetClassID()))
                                          static_cast<LoadSceneOperation*>(self)->QueueForIntegration(object.GetInstanceID());
                                  },
                                   this });

    persistent.LoadObjectsThreaded(preload.data(), static_cast<int32_t>(preload.size()), &progress);
    preload.clear();
    if (preloadPath[0] != '\0')
        persistent.LoadFileCompletelyThreaded(preloadPath, nullptr, nullptr, -1, false, &progress);
    // Hands over what the shared assets queued before the scene file adds its own objects.
    persistent.CollectActivationQueue(&LoadOperation::CollectIntoIntegrationQueue, this);

    dynamic_array<int32_t> instanceIDs(kMemSerialization);
    instanceIDs.resize(kept.size(), 0);
    if (!kept.empty())
        persistent.LoadFileCompletelyThreaded(scenePath, kept.data(), instanceIDs.data(), static_cast<int32_t>(kept.size()), true,
                                              &progress);
    dynamic_array<int32_t> sceneObjects(kMemSerialization);
    for (size_t position : sceneObjectPositions)
        sceneObjects.push_back(instanceIDs[position]);
    // Must come before the collect below. The scene's own objects move to m_AwakeQueue first, and
    // the collect takes what is left, such as assets embedded in the scene file. In reverse order
    // the scene objects would end up in the integration queue.
    persistent.ExtractFromActivationQueue(sceneObjects.data(), static_cast<int32_t>(sceneObjects.size()), m_AwakeQueue);
    persistent.CollectActivationQueue(&LoadOperation::CollectIntoIntegrationQueue, this);

    // A path whose stream is loaded stays open. Scenes resolved from a bundle are of this kind,
    // since ResolveSceneForLoad accepts them only with a loaded stream.
    if (!persistent.IsStreamLoaded(scenePath))
        persistent.UnloadFile(scenePath, true);
    if (preloadPath[0] != '\0' && !persistent.IsStreamLoaded(preloadPath))
        persistent.UnloadFile(preloadPath, true);
    persistent.Unlock();
    SetProgress(0.9f);
}

// The base class gets the time slice first. Once it is finished and Perform is done, the first
// call sets m_ActivationDeferred and answers false, and the next one answers true. A true answer
// while Perform is still running does no harm, because UpdatePreloadingSingleStep tests the status
// as well.
bool LoadSceneOperation::CanIntegrate(int32_t remainingMilliseconds)
{
    if (!LoadOperation::CanIntegrate(remainingMilliseconds))
        return false;
    if (m_ActivationDeferred)
        return true;
    if (GetStatus() == kPerformed)
    {
        // Ready now: activation comes at the next step.
        m_ActivationDeferred = true;
        return false;
    }
    return true;
}

// Expects RegisterInIDMap to have run on m_AwakeQueue, because CollectLevelManagers looks managers
// up by instance ID. Managers are collected and installed before the awake, so awaking objects
// find them in place. An additive load leaves the context's current managers installed.
void LoadSceneOperation::ActivateLoadedObjects()
{
    RuntimeSceneManager& manager = GetSceneManager();
    manager.CollectLevelManagers(*m_Scene, m_AwakeQueue);
    if (m_LoadMode != kLoadSceneAdditive)
        manager.InstallLevelManagers(*m_Scene);
    GetEngineCallbackRegistry().beforeSceneAwake.Invoke(m_Scene->handle, &m_AwakeQueue, m_LoadMode);
    m_AwakeQueue.AwakeInInstanceIDOrder(kAwakeFromLoadDefault);
    GetEngineCallbackRegistry().afterSceneAwake.Invoke(m_Scene->handle, &m_AwakeQueue, m_LoadMode);
}

// Order matters: protect the survivors, destroy the old scenes, then register and awake the new
// objects. Registering only after the unload keeps lookups by instance ID from reaching the new
// objects during the sweep.
void LoadSceneOperation::SingleActivation()
{
    RuntimeSceneManager& manager = GetSceneManager();
    // Survivors and what they reach carry hide-flag value 4 while the old scenes go.
    std::set<int32_t> survivors;
    manager.CollectDontDestroyOnLoadObjects(survivors);
    dynamic_array<int32_t> marked(kMemTempAlloc);
    for (int32_t id : survivors)
    {
        Object* object = Object::IDToPointer(id);
        // Only objects that lack the flag are marked, so the loop after the unload takes it off
        // those alone and an object that already had it keeps it.
        if (object != nullptr && (object->GetHideFlags() & kHideFlagsDontSave) == 0)
        {
            object->SetHideFlags(object->GetHideFlags() | kHideFlagsDontSave);
            marked.push_back(id);
        }
    }
    // From here on survivors are looked up by ID again, since a pointer taken before the unload
    // could dangle.
    manager.UnloadAllSceneObjects();
    for (int32_t id : marked)
        if (Object* object = Object::IDToPointer(id))
            object->SetHideFlags(object->GetHideFlags() & ~uint32_t(kHideFlagsDontSave));

    m_AwakeQueue.RegisterInIDMap();
    ActivateLoadedObjects();
    PostSceneLoadTasks();
    // The first scene load (kLoadSceneFirst) takes this same path but sends no message.
    if (m_LoadMode == kLoadSceneSingle)
    {
        MessageData data = MessageData::FromInt(m_Scene->buildIndex);
        SendMessageToAllObjects(kOnLevelWasLoaded, data);
    }
    GetEngineCallbackRegistry().sceneLoaded.Invoke(m_Scene->handle, m_LoadMode);
    if (GetManagerFromContext(kTimeManagerSlot) != nullptr)
        GetTimeManager().DidFinishLoadingLevel();
}

void LoadSceneOperation::IntegrateMainThread()
{
    if (m_Scene == nullptr)
        return;
    RuntimeSceneManager& manager = GetSceneManager();
    // Until the matching pop the record still reads as loading, which is why UnloadAllScenes,
    // reached through SingleActivation, keeps it while deleting the loaded ones. The pop then
    // marks it loaded.
    manager.PushIntegratingScene(*m_Scene);
    LoadOperation::IntegrateMainThread();
    if (m_LoadMode == kLoadSceneAdditive)
    {
        m_AwakeQueue.RegisterInIDMap();
        ActivateLoadedObjects();
        GetEngineCallbackRegistry().sceneLoaded.Invoke(m_Scene->handle, m_LoadMode);
    }
    else
    {
        SingleActivation();
        if (m_LoadMode == kLoadSceneFirst)
            if (Object* physics = GetManagerFromContext(kPhysicsManagerSlot))
                physics->AwakeFromLoad(kAwakeFromLoadDefault);
    }
    manager.PopIntegratingScene();
    // The record can be deleted by a later unload while someone still holds this operation.
    // Dropping the pointer keeps the destructor from reading it.
    m_Scene = nullptr;
    m_AwakeQueue.Clear();
    SetProgress(1.0f);
}

// CanPerformWhileIntegrating is false for this class, so after this returns the loading thread
// waits until IntegrateMainThread has run. No further load is performed while unused objects are
// being freed.
void UnloadUnusedAssetsOperation::Perform()
{
    GetPersistentManager().UnloadUnusedStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    UnloadUnusedAssets(m_Mode != 0);
    SetProgress(1.0f);
}

// The queue takes a reference of its own, so a caller that does not need the result must still
// release it, as LoadSceneAsync does.
UnloadUnusedAssetsOperation* QueueUnloadUnusedAssetsOperation(uint8_t mode)
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation(mode);
    GetPreloadManager().QueueOperation(*operation);
    return operation;
}
