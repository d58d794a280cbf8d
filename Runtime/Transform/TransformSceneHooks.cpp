/*
 * Keeps the installed scene callbacks behind one pointer that starts at, and on null goes back to,
 * do-nothing defaults, so it always names a table.
 */
#include "Runtime/Transform/TransformSceneHooks.h"

namespace
{
const TransformSceneHooks s_NoScenes = {
    [](SceneRecord&, Transform&) {},
    [](Transform&) {},
    []() -> SceneRecord* { return nullptr; },
    []() -> SceneRecord* { return nullptr; },
};
const TransformSceneHooks* s_Hooks = &s_NoScenes;
}

void SetTransformSceneHooks(const TransformSceneHooks* hooks)
{
    s_Hooks = hooks != nullptr ? hooks : &s_NoScenes;
}

const TransformSceneHooks& GetTransformSceneHooks()
{
    return *s_Hooks;
}
