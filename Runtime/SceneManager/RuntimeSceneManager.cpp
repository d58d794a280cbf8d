/*
 * Owns the scene records and tracks which scene is active. A load creates a record, queues a
 * LoadSceneOperation for it and gets it marked as loaded by PopIntegratingScene. Each record holds
 * a circular list of root transforms, kept current through the transform hooks, and the instance
 * IDs of its level managers. loadState decides what is allowed: SetActiveScene accepts only loaded
 * scenes, and the unload functions leave loading ones alone because their operation still points
 * to the record. The functions at the end turn a scene name or build index into the file paths a
 * load needs.
 */
#include "Runtime/SceneManager/RuntimeSceneManager.h"

#include <chrono>
#include <cstring>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/LoadSceneOperation.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/TransformSceneHooks.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
RuntimeSceneManager* s_SceneManager = nullptr;

// Success means the ID no longer resolves. A refused destroy gives false, which UnloadScene
// reports as a surviving root.
bool DestroyFully(int32_t instanceID)
{
    DestroyObjectHighLevel(Object::IDToPointer(instanceID));
    return Object::IDToPointer(instanceID) == nullptr;
}

// Never null: passing null to the setter restores the default, so DestroySceneObject calls it
// without a test.
SceneObjectDestroyFunction s_DestroyFunction = &DestroyFully;

// The unused-asset collection keeps every scene's level managers.
void MarkLevelManagers(const void* self, GarbageCollectorState* state)
{
    const RuntimeSceneManager& manager = *static_cast<const RuntimeSceneManager*>(self);
    // Records still loading are included; an ID of 0 is an empty slot.
    for (size_t i = 0; i < manager.GetSceneCount(); ++i)
        for (int32_t id : manager.GetSceneAt(i)->levelManagers)
            if (id != 0)
                MarkObjectByInstanceID(id, *state);
}

PostSceneLoadTasksFunction s_PostSceneLoadTasks = nullptr;

// Installed only while the manager exists, which is what makes the unchecked GetSceneManager calls
// valid.
const TransformSceneHooks s_TransformHooks = {
    [](SceneRecord& scene, Transform& transform) { GetSceneManager().AddRootTransform(scene, transform); },
    [](Transform& transform) { GetSceneManager().RemoveRootTransform(transform); },
    []() -> SceneRecord* { return GetSceneManager().GetActiveScene(); },
    []() -> SceneRecord* { return GetSceneManager().GetIntegratingScene(); },
};

// The node must be linked, since both neighbours are written through. The scene's own roots member
// closes the circle, so the first and last nodes need no special case.
void UnlinkNode(TransformRootListNode& node)
{
    node.prev->next = node.next;
    node.next->prev = node.prev;
    node.next = nullptr;
    node.prev = nullptr;
}

Transform* RootTransformOf(GameObject& gameObject)
{
    return gameObject.GetTransform<Transform>();
}

// A survivor keeps its whole hierarchy: every game object under its transform, with what each
// one reaches.
void CollectHierarchy(Transform& transform, std::set<int32_t>& out)
{
    // Adds the descendants only; the caller has already added the object that owns the starting
    // transform.
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        GameObject& child = transform.GetChild(i).GetGameObject();
        out.insert(child.GetInstanceID());
        CollectReferencedObjects(child, out);
        CollectHierarchy(transform.GetChild(i), out);
    }
}

// A game object without a transform counts as a root.
bool IsRootGameObject(GameObject& gameObject)
{
    Transform* transform = RootTransformOf(gameObject);
    return transform == nullptr || transform->GetParent() == nullptr;
}

void InitSceneManagerPair(void*)
{
    CreateSceneManager();
}

void CleanupSceneManagerPair(void*)
{
    DestroySceneManager();
}

// Its constructor runs during static initialization and registers the pair that creates and
// destroys the manager.
struct RegisterSceneManagerPair
{
    RegisterSceneManagerPair() { AddInitCleanupPair(&InitSceneManagerPair, &CleanupSceneManagerPair, 0); }
} s_RegisterSceneManagerPair;
}

void SetPostSceneLoadTasks(PostSceneLoadTasksFunction function)
{
    s_PostSceneLoadTasks = function;
}

// SingleActivation calls this after the new objects are awake and before kOnLevelWasLoaded is
// sent. It does nothing until a function is installed.
void PostSceneLoadTasks()
{
    if (s_PostSceneLoadTasks != nullptr)
        s_PostSceneLoadTasks();
}

void SetSceneObjectDestroyFunction(SceneObjectDestroyFunction function)
{
    s_DestroyFunction = function != nullptr ? function : &DestroyFully;
}

bool DestroySceneObject(int32_t instanceID)
{
    return s_DestroyFunction(instanceID);
}

RuntimeSceneManager::RuntimeSceneManager()
    : m_Scenes(kMemDynamicArray), m_IntegratingScenes(kMemDynamicArray), m_Survivors(kMemDynamicArray)
{
    // Registered with this as context, so the destructor has to unregister the same pair or the
    // registry would call into a deleted manager.
    GetEngineCallbackRegistry().markUnusedAssetRoots.Register(&MarkLevelManagers, this);
}

RuntimeSceneManager::~RuntimeSceneManager()
{
    GetEngineCallbackRegistry().markUnusedAssetRoots.Unregister(&MarkLevelManagers, this);
    for (SceneRecord* scene : m_Scenes)
    {
        // The list nodes belong to the transforms, which can outlive the record; unlinking keeps
        // them from pointing into freed memory.
        UnlinkAllRoots(*scene);
        delete scene;
    }
}

SceneRecord* RuntimeSceneManager::NewSceneRecord()
{
    SceneRecord* scene = new SceneRecord();
    scene->handle = Object::NewRuntimeInstanceID();
    m_Scenes.push_back(scene);
    return scene;
}

// Compares addresses without reading the record, and returns -1 for one the manager does not own.
int32_t RuntimeSceneManager::FindSceneIndex(const SceneRecord& scene) const
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i] == &scene)
            return static_cast<int32_t>(i);
    return -1;
}

SceneRecord* RuntimeSceneManager::FindSceneByHandle(int32_t handle) const
{
    for (SceneRecord* scene : m_Scenes)
        if (scene->handle == handle)
            return scene;
    return nullptr;
}

SceneRecord& RuntimeSceneManager::CreateSceneRecord(const core::string& path, const core::string& sharedAssetsPath,
                                                    const uint8_t identifier[16], int32_t buildIndex)
{
    SceneRecord& scene = *NewSceneRecord();
    scene.path = path;
    scene.name = SceneNameFromPath(path);
    scene.sharedAssetsPath = sharedAssetsPath;
    // The size comes from the member, because the array parameter is really a pointer and sizeof
    // would give the pointer's size. A null identifier leaves the field as constructed.
    if (identifier != nullptr)
        std::memcpy(scene.identifier, identifier, sizeof(scene.identifier));
    scene.buildIndex = buildIndex;
    return scene;
}

// The returned operation carries a reference for the caller, separate from the queue's. outScene
// receives a pointer to a record the manager owns, valid until that record is removed.
PreloadManagerOperation* RuntimeSceneManager::LoadSceneAsync(const core::string& path, const core::string& levelPath,
                                                             const core::string& sharedAssetsPath, const uint8_t identifier[16],
                                                             int32_t buildIndex, int32_t mode, bool mustCompleteNextFrame,
                                                             SceneRecord** outScene)
{
    GetEngineCallbackRegistry().sceneLoadBegins.Invoke();
    SceneRecord& scene = CreateSceneRecord(path, sharedAssetsPath, identifier, buildIndex);
    if (outScene != nullptr)
        *outScene = &scene;
    LoadSceneOperation* operation = new LoadSceneOperation();
    operation->SetScene(&scene);
    operation->SetSceneFilePath(levelPath);
    operation->SetLoadMode(mode);
    operation->SetMustCompleteNextFrame(mustCompleteNextFrame);
    // Everything the operation needs is set before QueueOperation, because a running loading
    // thread may start on it at once.
    scene.loadState = kSceneLoading;
    GetPreloadManager().QueueOperation(*operation);
    // With equal priorities the queue takes this after the scene load, so assets that only the old
    // scenes used are freed once those are gone. Release gives up the reference that nobody here
    // keeps.
    if (mode == kLoadSceneSingle)
        QueueUnloadUnusedAssetsOperation(1)->Release();
    return operation;
}

// Waits for all pending operations, not just this one. The record comes back through outScene
// because the operation drops its own pointer when it completes.
SceneRecord* RuntimeSceneManager::LoadScene(const core::string& path, const core::string& levelPath,
                                            const core::string& sharedAssetsPath, const uint8_t identifier[16], int32_t buildIndex,
                                            int32_t mode)
{
    SceneRecord* scene = nullptr;
    PreloadManagerOperation* operation =
        LoadSceneAsync(path, levelPath, sharedAssetsPath, identifier, buildIndex, mode, true, &scene);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    return scene;
}

SceneRecord& RuntimeSceneManager::CreateInitialScene()
{
    SceneRecord& scene = *NewSceneRecord();
    // With an empty queue CollectLevelManagers finds nothing loaded and produces default managers
    // instead. The scene is then made active directly, without the activeSceneChanged callback.
    AwakeFromLoadQueue nothing(kMemSceneManager);
    CollectLevelManagers(scene, nothing);
    scene.loadState = kSceneLoaded;
    m_ActiveScene = &scene;
    return scene;
}

// During a non-additive load no scene is active between UnloadAllScenes and PopIntegratingScene;
// the integrating scene stands in for that time.
SceneRecord* RuntimeSceneManager::GetActiveScene() const
{
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    return GetIntegratingScene();
}

// False means nothing changed: the scene is not loaded or is already active. The pointer is
// switched and the managers installed before the callback, so listeners see the new state.
bool RuntimeSceneManager::SetActiveScene(SceneRecord& scene)
{
    if (scene.loadState != kSceneLoaded || m_ActiveScene == &scene)
        return false;
    SceneRecord* previous = m_ActiveScene;
    m_ActiveScene = &scene;
    InstallLevelManagers(scene);
    GetEngineCallbackRegistry().activeSceneChanged.Invoke(previous, &scene);
    return true;
}

// Appends in front of the sentinel, so roots keep the order in which they were added. In an empty
// list roots.prev is the sentinel itself and the same writes work. A node that is already linked
// keeps its place, so moving a root between scenes means removing it first, as MergeScenes does.
void RuntimeSceneManager::AddRootTransform(SceneRecord& scene, Transform& transform)
{
    TransformRootListNode& node = transform.GetRootListNode();
    if (!node.IsLinked())
    {
        node.owner = &transform;
        node.next = &scene.roots;
        node.prev = scene.roots.prev;
        scene.roots.prev->next = &node;
        scene.roots.prev = &node;
    }
    transform.SetSceneInternal(&scene);
}

void RuntimeSceneManager::RemoveRootTransform(Transform& transform)
{
    TransformRootListNode& node = transform.GetRootListNode();
    if (node.IsLinked())
        UnlinkNode(node);
    transform.SetSceneInternal(nullptr);
}

void RuntimeSceneManager::UnlinkAllRoots(SceneRecord& scene)
{
    // Starts from the sentinel each time, because UnlinkNode clears the node's own next pointer.
    while (scene.HasRoots())
    {
        TransformRootListNode& node = *scene.roots.next;
        UnlinkNode(node);
        if (node.owner != nullptr)
            node.owner->SetSceneInternal(nullptr);
    }
}

// Roots move front to back and land behind the destination's own, in unchanged order. The unload
// then finds no roots left to destroy in the source. After true the source record is deleted and
// its reference must not be used.
bool RuntimeSceneManager::MergeScenes(SceneRecord& source, SceneRecord& destination)
{
    if (&source == &destination)
        return false;
    while (source.HasRoots())
    {
        Transform* transform = source.roots.next->owner;
        RemoveRootTransform(*transform);
        AddRootTransform(destination, *transform);
    }
    return UnloadAndRemoveScene(source);
}

void RuntimeSceneManager::PushIntegratingScene(SceneRecord& scene)
{
    m_IntegratingScenes.push_back(&scene);
}

// The list works as a stack, so a load completed inside another's callbacks ends its own scene and
// leaves the outer one in place. The scene becomes active only if none is, as after
// UnloadAllScenes; an additive load normally leaves the active scene alone.
void RuntimeSceneManager::PopIntegratingScene()
{
    if (m_IntegratingScenes.empty())
        return;
    SceneRecord* scene = m_IntegratingScenes.back();
    m_IntegratingScenes.pop_back();
    scene->loadState = kSceneLoaded;
    if (m_ActiveScene == nullptr)
        m_ActiveScene = scene;
}

// Fills slot i with the manager whose class the context lists at kFirstLevelManagerSlot + i. An
// object from the loaded queue is preferred; if there is none, a default one is produced.
void RuntimeSceneManager::CollectLevelManagers(SceneRecord& scene, const AwakeFromLoadQueue& loaded)
{
    const ManagerContext& context = GetManagerContext();
    for (int32_t i = 0; i < SceneRecord::kLevelManagerCount; ++i)
    {
        int32_t classID = context.classIDs[SceneRecord::kFirstLevelManagerSlot + i];
        // A negative ID means the context has no class for this slot.
        if (classID < 0)
            continue;
        for (int32_t bucket = 0; bucket < AwakeFromLoadQueue::kBucketCount; ++bucket)
        {
            for (const AwakeFromLoadQueue::Item& item : loaded.GetBucket(bucket))
            {
                if (item.object == nullptr || item.object->GetClassID() != classID)
                    continue;
                // The first live manager wins and further ones of the same class are reported. A
                // stored ID that no longer resolves may be replaced.
                if (scene.levelManagers[i] != 0 && Object::IDToPointer(scene.levelManagers[i]) != nullptr)
                {
                    ErrorStringMsg("Multiple managers are loaded of type: %s", GetClassNameByID(classID));
                    continue;
                }
                // A class that is not derived from LevelGameManager stores 0, which sends the slot
                // to the production step below.
                bool isLevelManager = IsDerivedFrom(classID, LevelGameManager::kClassID);
                scene.levelManagers[i] = isLevelManager ? item.instanceID : 0;
            }
        }
        if (scene.levelManagers[i] != 0 && Object::IDToPointer(scene.levelManagers[i]) != nullptr)
            continue;
        // The loaded queue awakes its own objects, so one produced here has to be reset and
        // awakened on the spot. If Produce returns null the slot is left as it is.
        Object* manager = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (manager == nullptr)
            continue;
        manager->Reset();
        manager->AwakeFromLoad(kAwakeFromLoadDefault);
        manager->SetName(GetClassNameByID(classID));
        scene.levelManagers[i] = manager->GetInstanceID();
    }
}

// A slot whose manager is missing or destroyed leaves the context's current entry untouched.
void RuntimeSceneManager::InstallLevelManagers(SceneRecord& scene)
{
    for (int32_t i = 0; i < SceneRecord::kLevelManagerCount; ++i)
    {
        Object* manager = scene.levelManagers[i] != 0 ? Object::IDToPointer(scene.levelManagers[i]) : nullptr;
        if (manager != nullptr)
            SetManagerInContext(SceneRecord::kFirstLevelManagerSlot + i, manager);
    }
}

void RuntimeSceneManager::DestroyLevelManagers(SceneRecord& scene)
{
    for (int32_t& id : scene.levelManagers)
    {
        if (id != 0 && Object::IDToPointer(id) != nullptr)
            DestroySceneObject(id);
        // Cleared even if the destroy was refused, so a second call has nothing to do.
        id = 0;
    }
}

// Deletes only the record; destroying the scene's objects is UnloadScene's part. After true,
// references to the scene are invalid.
bool RuntimeSceneManager::RemoveScene(SceneRecord& scene)
{
    int32_t index = FindSceneIndex(scene);
    if (index < 0)
        return false;
    if (m_ActiveScene == &scene)
        m_ActiveScene = nullptr;
    UnlinkAllRoots(scene);
    m_Scenes.erase(m_Scenes.begin() + index);
    delete &scene;
    return true;
}

// A scene already unloaded gives true, so UnloadAndRemoveScene can still remove its record.
// Unknown or loading scenes and the last loaded one give false and stay unchanged.
bool RuntimeSceneManager::UnloadScene(SceneRecord& scene)
{
    if (FindSceneIndex(scene) < 0)
        return false;
    if (scene.loadState == kSceneNotLoaded)
        return true;
    if (scene.loadState == kSceneLoading)
        return false;
    // The first other loaded scene in list order; it takes over if the one being unloaded is
    // active.
    SceneRecord* other = nullptr;
    for (SceneRecord* candidate : m_Scenes)
        if (candidate != &scene && candidate->loadState == kSceneLoaded && other == nullptr)
            other = candidate;
    if (other == nullptr)
    {
        WarningStringMsg("Unloading the last scene %s(build index: %d), is not supported. Please use "
                         "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.",
                         scene.path.c_str(), scene.buildIndex);
        return false;
    }
    // Switched before anything is destroyed, so the context already has the other scene's level
    // managers when this scene's are destroyed below.
    if (m_ActiveScene == &scene)
        SetActiveScene(*other);

    // Walk a snapshot: a refused destroy must not make the walk revisit the same root forever.
    dynamic_array<int32_t> roots(kMemTempAlloc);
    for (TransformRootListNode* node = scene.roots.next; node != &scene.roots; node = node->next)
        if (GameObject* gameObject = node->owner->GetGameObjectPtr())
            roots.push_back(gameObject->GetInstanceID());
    // Each ID is tested first, because destroying one root may already have taken another with it.
    for (int32_t id : roots)
        if (Object::IDToPointer(id) != nullptr && !DestroySceneObject(id))
            WarningStringMsg("Root object %d of scene %s survived the unload.", id, scene.path.c_str());
    // Roots that survived lose their scene pointer here; the record may be deleted right after
    // this call.
    UnlinkAllRoots(scene);

    GetEngineCallbackRegistry().sceneUnloaded.Invoke(scene.handle);
    DestroyLevelManagers(scene);
    scene.loadState = kSceneNotLoaded;
    return true;
}

bool RuntimeSceneManager::UnloadAndRemoveScene(SceneRecord& scene)
{
    // The order of the operands matters: a refused unload keeps the record.
    return UnloadScene(scene) && RemoveScene(scene);
}

// All callbacks run before the first record is deleted, so a listener can still look up the other
// scenes. Loading records are carried over because their LoadSceneOperation holds a raw pointer to
// them.
void RuntimeSceneManager::UnloadAllScenes()
{
    for (SceneRecord* scene : m_Scenes)
        if (scene->loadState == kSceneLoaded)
            GetEngineCallbackRegistry().sceneUnloaded.Invoke(scene->handle);
    dynamic_array<SceneRecord*> kept(kMemDynamicArray);
    for (SceneRecord* scene : m_Scenes)
    {
        if (scene->loadState == kSceneLoading)
        {
            kept.push_back(scene);
            continue;
        }
        if (scene->loadState == kSceneLoaded)
            DestroyLevelManagers(*scene);
        UnlinkAllRoots(*scene);
        delete scene;
    }
    m_Scenes.swap(kept);
    m_ActiveScene = nullptr;
}

// Collects IDs first and destroys afterwards, resolving each ID again just before use because
// destroying one object can remove others from the list.
void RuntimeSceneManager::UnloadAllSceneObjects()
{
    auto start = std::chrono::steady_clock::now();
    dynamic_array<int32_t> ids(kMemTempAlloc);
    Object::FindAllDerivedObjectIDs(GameObject::kClassID, ids, false);
    dynamic_array<int32_t> doomed(kMemTempAlloc);
    for (int32_t id : ids)
    {
        Object* object = Object::IDToPointer(id);
        // SingleActivation sets kHideFlagsDontSave on the survivors beforehand, and this test is
        // what spares them.
        if (object != nullptr && !object->IsPersistent() && (object->GetHideFlags() & kHideFlagsDontSave) == 0)
            doomed.push_back(id);
    }
    for (int32_t id : doomed)
        if (GameObject* gameObject = static_cast<GameObject*>(Object::IDToPointer(id)); gameObject != nullptr && IsRootGameObject(*gameObject))
            DestroySceneObject(id);
    // Catches what the pass over roots left behind, for example a child whose root was not in the
    // list.
    for (int32_t id : doomed)
        if (Object::IDToPointer(id) != nullptr)
            DestroySceneObject(id);
    // The records go after the objects, so the root lists still exist while roots are destroyed.
    UnloadAllScenes();
    GetEngineCallbackRegistry().allScenesUnloaded.Invoke();
    double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    PrintConsole("UnloadTime: %f ms\n", elapsed);
}

// Accepts a game object or one of its components, and records the game object in either case.
// Registering it twice only adds a duplicate ID, which the set in CollectDontDestroyOnLoadObjects
// absorbs.
bool RuntimeSceneManager::DontDestroyOnLoad(Object& object)
{
    GameObject* gameObject = nullptr;
    if (IsDerivedFrom(object.GetClassID(), GameObject::kClassID))
        gameObject = static_cast<GameObject*>(&object);
    else if (IsDerivedFrom(object.GetClassID(), Vorna::Component::kClassID))
        gameObject = static_cast<Vorna::Component&>(object).GetGameObjectPtr();
    if (gameObject == nullptr || !IsRootGameObject(*gameObject))
    {
        WarningString("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.");
        return false;
    }
    m_Survivors.push_back(gameObject->GetInstanceID());
    // Off its scene's root list, the object is no longer reached when UnloadScene walks the roots.
    if (Transform* transform = RootTransformOf(*gameObject))
        RemoveRootTransform(*transform);
    return true;
}

void RuntimeSceneManager::CollectDontDestroyOnLoadObjects(std::set<int32_t>& out)
{
    out.clear();
    // A dead entry is overwritten by the last one and i stays put, so the moved entry is tested
    // next. If 7 is dead in 7, 8, 9, the list becomes 9, 8 and index 0 is looked at again.
    for (size_t i = 0; i < m_Survivors.size();)
    {
        Object* object = PPtr<Object>(m_Survivors[i]);
        if (object == nullptr)
        {
            m_Survivors[i] = m_Survivors.back();
            m_Survivors.pop_back();
            continue;
        }
        out.insert(object->GetInstanceID());
        CollectReferencedObjects(*object, out);
        if (IsDerivedFrom(object->GetClassID(), GameObject::kClassID))
            if (Transform* transform = RootTransformOf(static_cast<GameObject&>(*object)))
                CollectHierarchy(*transform, out);
        ++i;
    }
}

RuntimeSceneManager* GetSceneManagerPtr()
{
    return s_SceneManager;
}

// Valid only between CreateSceneManager and DestroySceneManager; code that may run outside that
// span uses GetSceneManagerPtr and tests for null.
RuntimeSceneManager& GetSceneManager()
{
    return *s_SceneManager;
}

void CreateSceneManager()
{
    if (s_SceneManager != nullptr)
        return;
    s_SceneManager = new RuntimeSceneManager();
    // Installed after s_SceneManager is set, because the hooks dereference it.
    SetTransformSceneHooks(&s_TransformHooks);
}

void DestroySceneManager()
{
    if (s_SceneManager == nullptr)
        return;
    // Removed before the delete, so transforms no longer call into a manager that is being
    // destroyed.
    SetTransformSceneHooks(nullptr);
    delete s_SceneManager;
    s_SceneManager = nullptr;
}

namespace
{
ScenePathInBundleFunction s_ScenePathInBundle = nullptr;
}

void SetScenePathInBundleFunction(ScenePathInBundleFunction function)
{
    s_ScenePathInBundle = function;
}

// A buildIndex of -1 means look up by name, first in the loaded bundles and then in the build
// settings. With any other index the name serves only for the error message.
bool ResolveSceneForLoad(const core::string& name, int32_t buildIndex, SceneResolution& out)
{
    out = SceneResolution();
    if (buildIndex == -1 && s_ScenePathInBundle != nullptr)
    {
        const core::string bundlePath = s_ScenePathInBundle(name);
        PersistentManager* persistent = GetPersistentManagerPtr();
        // A bundle path counts only while its stream is loaded; otherwise the search goes on in
        // the build settings.
        if (!bundlePath.empty() && persistent != nullptr && persistent->IsStreamLoaded(bundlePath.c_str()))
        {
            out.path = bundlePath;
            out.levelPath = bundlePath;
            out.sharedAssetsPath = bundlePath + ".sharedAssets";
            return true;
        }
    }
    BuildSettings* settings = TryGetBuildSettings();
    int32_t sceneCount = settings != nullptr ? settings->GetSceneCount() : 0;
    if (buildIndex == -1)
    {
        out.buildIndex = settings != nullptr ? settings->GetLevelIndexByName(name) : -1;
    }
    else
    {
        out.buildIndex = buildIndex;
        // The unsigned comparison rejects both ends at once: with 3 scenes, index 3 fails, and -2
        // turns into 4294967294 and fails too. Without settings the count is 0 and no index
        // passes.
        if (static_cast<uint32_t>(buildIndex) >= static_cast<uint32_t>(sceneCount))
            return false;
    }
    if (settings != nullptr && out.buildIndex >= 0)
    {
        out.path = settings->GetScenePath(out.buildIndex);
        out.levelPath = settings->GetLevelFileName(out.buildIndex);
    }
    // Reached with empty paths when the name lookup gave -1 or there are no build settings.
    if (out.path.empty() && out.levelPath.empty())
    {
        ErrorStringMsg("Scene '%s' (%d) couldn't be loaded because it has not been added to the build settings or the AssetBundle "
                       "has not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings...",
                       name.c_str(), buildIndex);
        return false;
    }
    // Index 2 gives sharedassets2.assets.
    out.sharedAssetsPath = FormatString("sharedassets%d.assets", out.buildIndex);
    return true;
}
