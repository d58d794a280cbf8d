// RiderAnimator: the rider's legacy animation follows the rider state. A pitch pose clip is only
// scrubbed, so the rider's body follows the bike's pitch; start, ride-start, end and celebration
// clips play at their moments; after the animation is sampled a body bone gets an additive twist
// and lean, the two wheel models spin from their travel, and a cut-short bail wobbles the bike's
// yaw and straightens it again.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Animation;
class AnimationState;
class GameObject;
class Rigidbody;
class Transform;
}
class RiderController;
class TrickController;

class RiderAnimator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RiderAnimator, VornaEngine::GameBehaviour)
public:
    // The pitch pose clip's frames: 62 of them, frame 31 level.
    static constexpr float kPoseFrames = 62.0f;
    // The normalized time the pitch pose settles to while the follow is off.
    static constexpr float kRestPose = 0.24193548f;

    void Construct();
    void Start();
    void Update() { PoseUpdate(); }
    // After the animation has been sampled: the additive bone offsets build on the animated angles.
    void LateUpdate() { LateAdjust(); }
    void FixedUpdate() { UpdateWheelSpeeds(); }

    void PoseUpdate();
    void LateAdjust();
    void UpdateWheelSpeeds();
    void BeginRideClip();
    void PlayEndClip();
    void PlayCelebration();
    void ResetAnimation();

    // The pose clip's frame for a pitch b (degrees, 0–360), before the airborne offset and clamp.
    static float PitchToFrame(float b);
    // The manual's frame for a pitch b.
    static float ManualFrame(float b);

    Managed::Enumerator StartClipTimer(float t);
    Managed::Enumerator CelebrationTimer(float t);
    Managed::Enumerator RideStartClip(float t);
    Managed::Enumerator BailWobble(int32_t kind);
    Managed::Enumerator StraightenYaw();

    // --- Fields, in declaration order ---
    Managed::Ref<RiderController> rider;
    Managed::Ref<TrickController> trickController;
    float twistAngle = 0.0f;
    float leanBack = 0.0f;
    bool busy = false;
    bool lowerWobbleDone = false;
    bool upperWobbleDone = false;
    Managed::Ref<VornaEngine::GameObject> bodyBone;
    VornaEngine::Vector3 wobbleEuler {};
    Managed::Ref<VornaEngine::GameObject> bikeModelObject;
    Managed::Ref<VornaEngine::GameObject> poseObject;
    Managed::Ref<VornaEngine::Animation> animation;
    bool wheelSpinEnabled = false;
    Managed::Ref<VornaEngine::Transform> wheelATransform;
    Managed::Ref<VornaEngine::Transform> wheelBTransform;
    VornaEngine::Vector3 wheelAPrevious {};
    VornaEngine::Vector3 wheelBPrevious {};
    float wheelBSpeed = 0.0f;
    float wheelASpeed = 0.0f;
    float wheelAAngle = 0.0f;
    float wheelBAngle = 0.0f;
    Managed::Ref<VornaEngine::Rigidbody> bikeBody;

private:
    VornaEngine::AnimationState& State(const char* clip);
    void PitchFollow();
    void PlayStartClip();
    void TwistAndLean();
    void SpinWheels();
    void CheckWobble();
};
