// The list of scenes the player has loaded or is loading, the active scene, the objects that
// survive a scene change, name resolution and the start of scene loads.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Utilities/dynamic_array.h"

class AwakeFromLoadQueue;
class PreloadManagerOperation;

struct SceneResolution
{
    core::string path;
    core::string levelPath;
    core::string sharedAssetsPath;
    int32_t buildIndex = -1;
};

// The engine's after-load tasks of a single-mode or first-scene load, run once its objects are
// awake (installed by engine start-up; none until then). The scene events themselves are the
// scene arrays of the engine callback registry.
using PostSceneLoadTasksFunction = void (*)();
void SetPostSceneLoadTasks(PostSceneLoadTasksFunction function);
void PostSceneLoadTasks();

// The full destroy of a scene object; answers whether the object is gone afterwards (a destroy
// may be refused). The default is the engine's high-level destroy; null restores it.
using SceneObjectDestroyFunction = bool (*)(int32_t instanceID);
void SetSceneObjectDestroyFunction(SceneObjectDestroyFunction function);
bool DestroySceneObject(int32_t instanceID);

class RuntimeSceneManager
{
public:
    RuntimeSceneManager();
    virtual ~RuntimeSceneManager();
    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;

    virtual SceneRecord* FindSceneByHandle(int32_t handle) const;
    // Moves the source's roots to the destination, then unloads and removes the source.
    virtual bool MergeScenes(SceneRecord& source, SceneRecord& destination);

    SceneRecord& CreateInitialScene();
    // The active scene, else the scene being integrated, else null.
    SceneRecord* GetActiveScene() const;
    bool SetActiveScene(SceneRecord& scene);
    size_t GetSceneCount() const { return m_Scenes.size(); }
    SceneRecord* GetSceneAt(size_t index) const { return m_Scenes[index]; }

    void AddRootTransform(SceneRecord& scene, Transform& transform);
    void RemoveRootTransform(Transform& transform);

    // Creates the record and queues its load (and, for a single load, an unused-asset unload).
    PreloadManagerOperation* LoadSceneAsync(const core::string& path, const core::string& levelPath,
                                            const core::string& sharedAssetsPath, const uint8_t identifier[16], int32_t buildIndex,
                                            int32_t mode, bool mustCompleteNextFrame, SceneRecord** outScene);
    // The same, completed before it returns.
    SceneRecord* LoadScene(const core::string& path, const core::string& levelPath, const core::string& sharedAssetsPath,
                           const uint8_t identifier[16], int32_t buildIndex, int32_t mode);

    // A new record (state NotLoaded, name from the path) appended to the scene list.
    SceneRecord& CreateSceneRecord(const core::string& path, const core::string& sharedAssetsPath, const uint8_t identifier[16],
                                   int32_t buildIndex);

    void PushIntegratingScene(SceneRecord& scene);
    void PopIntegratingScene();
    SceneRecord* GetIntegratingScene() const { return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back(); }

    // Fills the four level-manager slots from the loaded objects, creating missing ones.
    void CollectLevelManagers(SceneRecord& scene, const AwakeFromLoadQueue& loaded);
    void InstallLevelManagers(SceneRecord& scene);
    bool RemoveScene(SceneRecord& scene);

    bool UnloadScene(SceneRecord& scene);
    bool UnloadAndRemoveScene(SceneRecord& scene);
    void UnloadAllScenes();
    // The previous scenes' clean-up of a single-mode or first-scene load.
    void UnloadAllSceneObjects();

    bool DontDestroyOnLoad(Object& object);
    void CollectDontDestroyOnLoadObjects(std::set<int32_t>& out);
    void ClearDontDestroyOnLoadObjects() { m_Survivors.clear(); }
    const dynamic_array<int32_t>& GetDontDestroyOnLoadObjects() const { return m_Survivors; }

private:
    SceneRecord* NewSceneRecord();
    void DestroyLevelManagers(SceneRecord& scene);
    void UnlinkAllRoots(SceneRecord& scene);
    int32_t FindSceneIndex(const SceneRecord& scene) const;

    dynamic_array<SceneRecord*> m_Scenes;
    SceneRecord* m_ActiveScene = nullptr;
    dynamic_array<SceneRecord*> m_IntegratingScenes;
    dynamic_array<int32_t> m_Survivors;
};

// Created by the module's init/clean-up pair; null outside it.
RuntimeSceneManager* GetSceneManagerPtr();
RuntimeSceneManager& GetSceneManager();
void CreateSceneManager();
void DestroySceneManager();

// The path a scene of a loaded streamed-scene asset bundle loads from, or empty. The asset-bundle
// module installs it; the scene manager does not link that module.
using ScenePathInBundleFunction = core::string (*)(const core::string& sceneName);
void SetScenePathInBundleFunction(ScenePathInBundleFunction function);

// Turns a name (build index -1) or a build index into the files to load; a name is first looked
// for in the loaded asset bundles.
bool ResolveSceneForLoad(const core::string& name, int32_t buildIndex, SceneResolution& out);
