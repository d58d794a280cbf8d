// VelocityRedirectTrigger: when the rider enters, turns the bike's velocity to its right axis
// rotated by the turn angle about its up axis (the speed kept) and turns the turned object's yaw
// by the same angle.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
class Rigidbody;
class Transform;
}

class VelocityRedirectTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(VelocityRedirectTrigger, VornaEngine::GameBehaviour)
public:
    void Start() { SetUp(); }
    void SetUp();
    void Update() { DrawDebug(); }
    // A development aid: a line from the body to the point its up vector gives.
    void DrawDebug();
    void OnTriggerEnter(VornaEngine::Collider* other);

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::Rigidbody> bikeBody;
    Managed::Ref<VornaEngine::Transform> turnedTransform;
    float turnAngle;
};
