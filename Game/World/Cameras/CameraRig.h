// CameraRig: a camera on a rigid body of its own. It frames the rider at 0.3 of the viewport
// width, blends two vertical framing bands by how long the rider has been in the air, pulls back
// with a speed average that exaggerates speeds above 15, turns at the start, glides after a halt
// and is reset a few frames later by name. It holds still while the game data's pause flag is set.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

class RiderController;
class SpeedRing;
namespace VornaEngine
{
class Camera;
class GameObject;
class Rigidbody;
}

class CameraRig : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CameraRig, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kSampleCount = 150;

    void Construct();
    void Awake();
    void Start();
    void LateUpdate();
    // The rider body's speed into the ring, stored as 15 + 3·(s − 15) above 15; the ring's mean.
    float AverageSpeed();
    void set_DepthOffset(int32_t value) { depthOffset = value; }
    void ClearDepthOffset() { depthOffset = 0; }
    Managed::Enumerator ResetAfterFrames();
    void ReturnToStartRotation();
    // The overlay routines as the chase camera's; start begins the fade.
    Managed::Enumerator FadeOverlay();
    Managed::Enumerator FlashOverlay();

    Managed::Ref<VornaEngine::GameObject> rider;
    Managed::Ref<VornaEngine::GameObject> haltFocus;
    Managed::Ref<RiderController> riderState;
    float offsetY;
    float offsetX;
    float offsetZ;
    VornaEngine::Vector3 startPosition;
    VornaEngine::Vector3 startLocalEuler;
    float baseFieldOfView;
    bool glideStarted;
    float haltDepth;
    VornaEngine::Vector3 startEuler;
    Managed::Ref<SpeedRing> speedRing;
    // The camera on this object, whose view it drives (the level's main camera while it has the view).
    Managed::Ref<VornaEngine::Camera> mainCamera;
    float distance;
    float airBlend;
    Managed::Ref<VornaEngine::GameObject> overlay;
    VornaEngine::Vector3 lookPoint;
    bool wasHalted;
    int32_t depthOffset;
    Managed::Ref<VornaEngine::Rigidbody> riderBody;
    Managed::Ref<VornaEngine::Rigidbody> ownBody;

private:
    void MainFollow(RiderController& state, float delta);
    // A turn of the world rotation by dy degrees of yaw over 3 s, quadratic in-out.
    void StartTurn(float dy);
};
