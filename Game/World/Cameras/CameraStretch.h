// CameraStretch, on a trackside camera: hands the view from the chase camera to this one while
// the rider rides a stretch of the course, and back once the rider leaves it, halts or a run ends. The trackside
// camera's own script (a RiderCamera or a CameraRig) follows the rider all the time, unseen
// outside the stretch, so it is in place when the view cuts to it; the chase camera keeps moving
// its own rig. Exactly one of the two cameras draws in any frame, and each moves only its own.
// When a new run starts the trackside camera's reset is sent to it by name.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class RiderController;
namespace System
{
class String;
}
namespace VornaEngine
{
class Camera;
class Transform;
}

class CameraStretch : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CameraStretch, VornaEngine::GameBehaviour)
public:
    void Start();
    void LateUpdate();
    // True while the trackside camera has the view.
    bool get_IsHandedOver() { return handedOver; }

    // --- Fields, in declaration order ---
    // The scene's: the stretch's ends along the run and the message the camera script on this
    // object resets on.
    float fromX;
    float toX;
    Managed::Ref<System::String> resetMessage;
    // Found at start: this object's camera, the chase camera's eye (the main camera then, this
    // one being built switched off) and the rider.
    Managed::Ref<VornaEngine::Camera> view;
    Managed::Ref<VornaEngine::Camera> chaseView;
    Managed::Ref<VornaEngine::Transform> rider;
    Managed::Ref<RiderController> riderState;
    bool handedOver;
    bool wasRiding;

private:
    void HandOver(bool toView);
};
