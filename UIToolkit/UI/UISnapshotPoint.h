// UISnapshotPoint: marks its object as a camera point for snapshot tooling. It carries the
// camera settings such tooling uses and tags its object as editor-only on start.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UISnapshotPoint : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UISnapshotPoint, VornaEngine::GameBehaviour)
public:
    static constexpr const char* kTag = "EditorOnly";

    void Start();

    bool orthographic = true;
    float nearClip = -100.0f;
    float farClip = 100.0f;
    int32_t fieldOfView = 35;
    float orthographicSize = 30.0f;
};
