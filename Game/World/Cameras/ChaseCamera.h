// ChaseCamera: the level camera on three nested transforms. The pan slides sideways with its
// target's x, the holder keeps the target framed vertically (a ground band and an air band
// blended by airBlend), the rig is pulled back along its forward axis by the averaged speed. A
// run's start plays a yaw turn of the rig; when the rider halts the target becomes the halt focus
// after one still frame and the slow follow runs. It steps in LateUpdate, after the rider moved.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

class RiderController;
class SpeedRing;
namespace VornaEngine
{
class Camera;
class GameObject;
}

class ChaseCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ChaseCamera, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kSampleCount = 200;

    void Construct();
    void Awake();
    void Start();
    void LateUpdate();
    void PlayIntroTurn();
    void FollowStep();
    void PanFollow(float smoothTime);
    void PullBackRig(float smoothTime);
    void FrameVertically(float smoothTime);
    // One speed sample (the target's body speed + speedOffset) into the ring; the ring's mean.
    float AverageSpeed();
    // Called by the bike's reset when a run restarts.
    void ResetCamera();
    void DropPan();
    void set_Mode(int32_t value) { speedOffset = static_cast<float>(value); }
    void ClearMode() { speedOffset = 0.0f; }
    // The overlay routines: start begins the fade, the reset the flash.
    Managed::Enumerator FadeOverlay();
    Managed::Enumerator FlashOverlay();

    Managed::Ref<VornaEngine::Transform> pan;
    Managed::Ref<VornaEngine::Transform> holder;
    Managed::Ref<VornaEngine::Transform> rig;
    VornaEngine::Quaternion rigStartRotation;
    // The holder's height as the scene placed it: a reset frames the waiting rider from there.
    float holderStartHeight;
    float lowFrameVelocity;
    float highFrameVelocity;
    float panVelocity;
    VornaEngine::Vector3 rigVelocity;
    Managed::Ref<VornaEngine::Transform> rider;
    Managed::Ref<VornaEngine::Transform> haltFocus;
    Managed::Ref<VornaEngine::Transform> target;
    Managed::Ref<VornaEngine::Camera> viewCamera;
    float distance;
    Managed::Ref<SpeedRing> speedRing;
    float speedOffset;
    Managed::Ref<RiderController> riderState;
    Managed::Ref<VornaEngine::GameObject> overlay;
    float airBlend;
    bool introPlayed;
    bool haltHandled;
};
