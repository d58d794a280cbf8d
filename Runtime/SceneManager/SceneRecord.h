// One scene the player has loaded or is loading: its handle, files, build index, state, the
// four level managers and the list of its root transforms.
#pragma once

#include <cstdint>

#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineString.h"

enum SceneLoadState : int32_t
{
    kSceneNotLoaded = 0,
    kSceneLoading = 1,
    kSceneLoaded = 2,
};

enum LoadSceneMode : int32_t
{
    kLoadSceneSingle = 0,
    kLoadSceneAdditive = 1,
    kLoadSceneFirst = 2,
};

struct SceneRecord
{
    enum : int32_t
    {
        kFirstLevelManagerSlot = 23,
        kLevelManagerCount = 4,
    };

    SceneRecord();
    SceneRecord(const SceneRecord&) = delete;
    SceneRecord& operator=(const SceneRecord&) = delete;

    // Runtime instance ID; 0 means no scene everywhere.
    int32_t handle = 0;
    core::string path;
    core::string name;
    core::string sharedAssetsPath;
    uint8_t identifier[16] = {};
    int32_t buildIndex = -1;
    SceneLoadState loadState = kSceneNotLoaded;
    int32_t levelManagers[kLevelManagerCount] = {};
    // Circular list of root transforms; the head is its own neighbour when empty.
    TransformRootListNode roots;

    bool HasRoots() const { return roots.next != &roots; }
    // The live manager for a manager-context slot 23..26, or null.
    Object* GetLevelManager(int32_t slot) const;
};

// The path without directories and extension: Assets/Levels/Park.scene gives Park.
core::string SceneNameFromPath(const core::string& path);
