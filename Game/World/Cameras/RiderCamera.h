// RiderCamera: a camera that moves its own transform in world space: a fixed x offset from the
// rider less a speed lead, depth pulled back with speed, height corrected toward a band of the
// viewport; it glides away at the start of a run and toward its focus when the rider halts. It
// holds still while the game data's pause flag is set.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

class RiderController;
class SpeedRing;
namespace VornaEngine
{
class Camera;
class GameObject;
}

class RiderCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RiderCamera, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kSampleCount = 150;

    void Construct();
    void Start();
    void LateUpdate();
    float AverageSpeed();
    void ResetCamera();

    Managed::Ref<VornaEngine::GameObject> rider;
    Managed::Ref<VornaEngine::GameObject> haltFocus;
    Managed::Ref<RiderController> riderState;
    float offsetY;
    float offsetX;
    float offsetZ;
    VornaEngine::Vector3 startPosition;
    VornaEngine::Vector3 startEuler;
    VornaEngine::Vector3 startTurnTarget;
    float baseFieldOfView;
    bool glideStarted;
    VornaEngine::Vector3 startGlideTarget;
    float haltDepth;
    Managed::Ref<SpeedRing> speedRing;
    // The camera on this object, whose view it drives (the level's main camera while it has the view).
    Managed::Ref<VornaEngine::Camera> mainCamera;
    float verticalGain;

private:
    float ViewportYOfRider();
};
