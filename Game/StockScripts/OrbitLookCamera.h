// Turns another object (a head) toward the main camera while the camera stays within a yaw range
// in front of this object, and eases it back to its start pose relative to this object outside
// it: the rotation taken before the frame's animation is moved each frame a share (time × 8) of
// the way to the goal.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace VornaEngine
{
class GameObject;
}

class OrbitLookCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(OrbitLookCamera, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();
    void LateUpdate();

    Managed::Ref<VornaEngine::GameObject> turningObject;
    float yawLimit;
    VornaEngine::Quaternion lastRotation;
    VornaEngine::Quaternion restOffset;

private:
    void TurnTowardCamera(VornaEngine::GameObject& turned, const VornaEngine::Quaternion& offset, const VornaEngine::Quaternion& from, float rate);
};
