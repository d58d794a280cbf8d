/*
 * Switches the view between two cameras according to the rider's state and x position. Start finds
 * both cameras and the rider and leaves the chase camera in charge; LateUpdate works out each
 * frame who should have the view and calls HandOver only on a change. handedOver records which
 * camera is on, so it must change together with the cameras.
 */
#include "Game/World/Cameras/CameraStretch.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

using gamerequire::Require;

void CameraStretch::Start()
{
    view = GetComponent<VornaEngine::Camera>();
    // Whatever is the main camera at this moment is kept as the chase camera, so that one must be
    // enabled when Start runs.
    chaseView = VornaEngine::Camera::GetMain();
    Managed::Ref<VornaEngine::GameObject> riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    rider = Require(riderObject).GetTransform();
    riderState = riderObject->GetComponent<RiderController>();
    Require(view).SetEnabled(false);
    handedOver = false;
}

void CameraStretch::LateUpdate()
{
    RiderController& state = Require(riderState);
    const bool riding = state.get_IsRiding();
    // Fires once, on the frame riding begins. The require-receiver option means that a script on
    // this object is expected to handle the message.
    if (riding && !wasRiding)
        Require(GetGameObject()).SendMessageWithOptions(resetMessage.Get(), VornaEngine::kSendMessageRequireReceiver);
    wasRiding = riding;
    const float x = Require(rider).GetPosition().x;
    // Both ends belong to the stretch, and fromX must not exceed toX or the view is never handed
    // over.
    const bool onStretch = riding && !state.get_IsHalted() && !state.get_IsStarting() && x >= fromX && x <= toX;
    if (onStretch != handedOver)
        HandOver(onStretch);
}

void CameraStretch::HandOver(bool toView)
{
    // The chase eye goes off before the trackside one comes on: the main camera is never two.
    VornaEngine::Camera& chase = Require(chaseView);
    // Both cameras are checked before either is switched, so a missing one raises with the view
    // unchanged.
    VornaEngine::Camera& trackside = Require(view);
    (toView ? chase : trackside).SetEnabled(false);
    (toView ? trackside : chase).SetEnabled(true);
    handedOver = toView;
}

VORNA_CLASS_BEGIN(CameraStretch, "", "CameraStretch", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(fromX).Public();
    VORNA_FIELD(toX).Public();
    VORNA_FIELD(resetMessage).Public();
    VORNA_FIELD(view);
    VORNA_FIELD(chaseView);
    VORNA_FIELD(rider);
    VORNA_FIELD(riderState);
    VORNA_FIELD(handedOver);
    VORNA_FIELD(wasRiding);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(get_IsHandedOver);
VORNA_CLASS_END
