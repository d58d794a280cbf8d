// ScreenYawBillboard: turns the object about y by where it stands across the screen: no turn at
// the centre, the maximum yaw (20° unless set) negative at the left edge and positive at the
// right. The camera is the scene's, or the one that draws the object's layer.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Camera;
class Transform;
}

class ScreenYawBillboard : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ScreenYawBillboard, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();
    void Reset();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::Camera> viewCamera;
    float maxYaw;
    Managed::Ref<VornaEngine::Transform> own;
};
