// UIFollowWorldTarget: keeps a UI object over an object of the 3D world. Each frame the target is
// projected through the camera of its layer and the UI object placed at the same viewport point
// of the camera of its own layer, on whole units. Its children can follow the target's
// visibility (off screen or behind the camera counts as hidden).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Camera;
class Transform;
}

class UIFollowWorldTarget : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIFollowWorldTarget, VornaEngine::GameBehaviour)
public:
    static constexpr const char* kMissingTargetError = "UIFollowWorldTarget needs its target set to a valid transform";

    void Awake();
    // Without a target: logs, then disables itself.
    void Start();
    void Update();
    // Activates or deactivates every direct child.
    void SetVisible(bool value);

    Managed::Ref<VornaEngine::Transform> target;
    bool hideWhenOffscreen = true;
    Managed::Ref<VornaEngine::Transform> ownTransform;
    Managed::Ref<VornaEngine::Camera> worldCamera;
    Managed::Ref<VornaEngine::Camera> uiCamera;
    bool isVisible = false;
};
