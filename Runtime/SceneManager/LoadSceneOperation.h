// Loads one scene: on the loading thread its shared-assets file and scene file are read; on the
// main thread the assets are integrated in time slices and then, one step after the load is
// ready and once activation is allowed, the scene is activated by its load mode.
#pragma once

#include <vector>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/SceneManager/LoadOperation.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

struct SceneRecord;

// Orders a scene's preload list for loading, completed with what the assets of the asset bundles
// it depends on need (on the loading thread). The asset-bundle module installs it; without it the
// list is only sorted.
using ScenePreloadCollectFunction = void (*)(const std::vector<core::string>& dependencies, dynamic_array<int32_t>& instanceIDs);
void SetScenePreloadCollectFunction(ScenePreloadCollectFunction function);

class LoadSceneOperation : public LoadOperation
{
public:
    LoadSceneOperation();
    // A load dropped before it completed removes its half-loaded scene record.
    ~LoadSceneOperation() override;

    void SetScene(SceneRecord* scene) { m_Scene = scene; }
    void SetSceneFilePath(const core::string& path) { m_SceneFilePath = path; }
    void SetLoadMode(int32_t mode) { m_LoadMode = mode; }
    void SetMustCompleteNextFrame(bool mustComplete) { m_MustCompleteNextFrame = mustComplete; }

    void Perform() override;
    bool CanIntegrate(int32_t remainingMilliseconds) override;
    void IntegrateMainThread() override;
    bool MustCompleteNextFrame() const override { return m_MustCompleteNextFrame; }
    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow; }

private:
    void ActivateLoadedObjects();
    void SingleActivation();

    SceneRecord* m_Scene = nullptr;
    core::string m_SceneFilePath;
    AwakeFromLoadQueue m_AwakeQueue;
    int32_t m_LoadMode = 0;
    bool m_AllowSceneActivation = true;
    bool m_ActivationDeferred = false;
    bool m_MustCompleteNextFrame = false;
};

// Closes the serialized files nothing keeps open, then frees the objects nothing reaches (mode 1
// also asks the scripting runtime for what it holds).
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    explicit UnloadUnusedAssetsOperation(uint8_t mode) : m_Mode(mode) {}
    void Perform() override;
    void IntegrateMainThread() override;
    bool CanPerformWhileIntegrating() const override { return false; }

private:
    uint8_t m_Mode;
};

// The caller owns the returned reference.
UnloadUnusedAssetsOperation* QueueUnloadUnusedAssetsOperation(uint8_t mode);
