// What transforms ask of the scene manager about the scenes' lists of root transforms. The scene
// manager installs its answers; until then there are no scenes, so nothing joins a root list.
#pragma once

class Transform;
struct SceneRecord;

struct TransformSceneHooks
{
    // Links the transform's root-list element into the scene's list and records the scene.
    void (*addRootTransform)(SceneRecord& scene, Transform& transform);
    // Unlinks it when linked and clears the scene.
    void (*removeRootTransform)(Transform& transform);
    SceneRecord* (*getActiveScene)();
    // The scene being integrated (top of the scene manager's stack), or null.
    SceneRecord* (*getIntegratingScene)();
};

// Null restores the defaults.
void SetTransformSceneHooks(const TransformSceneHooks* hooks);
const TransformSceneHooks& GetTransformSceneHooks();
