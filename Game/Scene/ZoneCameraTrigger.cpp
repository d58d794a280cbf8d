/*
 * Runs a trigger zone that takes a picture by hand, with a camera and overlay kept switched off in
 * between. Start caches the objects, the enter and exit handlers pass the zone state to the rider,
 * and Update polls the rider's copy rather than the local inside flag. The rider's flags thus link
 * the handlers, the shot and ChallengeManager, whose condition combos test flag 39.
 */
#include "Game/Scene/ZoneCameraTrigger.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Collider.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

void ZoneCameraTrigger::Construct()
{
    flashScaleA = VornaEngine::Vector3{0.7f, 0.7f, 0.7f};
    flashScaleB = VornaEngine::Vector3{2.0f, 2.0f, 2.0f};
    flashScaleC = VornaEngine::Vector3{4.0f, 4.0f, 4.0f};
}

void ZoneCameraTrigger::Start()
{
    rider = Require(gamefind::FindObject(GameNames::Rider::kRiderObject)).GetComponent<RiderController>();
    Managed::Ref<VornaEngine::GameObject> flash = gamefind::FindObject(SceneNames::kFlashObject);
    flashRenderer = Require(flash).GetComponent<VornaEngine::Renderer>();
    flashTransform = flash->GetTransform();
    photoCamera = Require(gamefind::FindObject(SceneNames::kPhotoCameraObject)).GetComponent<VornaEngine::Camera>();
    overlayRenderer = Require(gamefind::FindObject(SceneNames::kPhotoOverlayObject)).GetComponent<VornaEngine::Renderer>();
    shutter = GetComponent<VornaEngine::AudioSource>();
    // Both stay off between shots. Update calls Render on the disabled camera and enables the
    // overlay around that one call, so the overlay shows in the photo and is hidden again at once.
    Require(photoCamera).SetEnabled(false);
    Require(overlayRenderer).SetEnabled(false);
}

bool ZoneCameraTrigger::IsBike(VornaEngine::Collider* other)
{
    return Require(Require(other).GetGameObject()).GetLayer() == kBikeLayer;
}

void ZoneCameraTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    // Once inside, further bike colliders change nothing; testing the flag first also spares the
    // layer lookup.
    if (inside || !IsBike(other))
        return;
    Require(rider).set_InZoneA(true);
    inside = true;
}

void ZoneCameraTrigger::OnTriggerExit(VornaEngine::Collider* other)
{
    // An exit with no recorded entry leaves the rider's zone flag alone.
    if (!inside || !IsBike(other))
        return;
    Require(rider).set_InZoneA(false);
    inside = false;
}

void ZoneCameraTrigger::Update()
{
    RiderController& state = Require(rider);
    if (!state.get_TrickInProgress() || !state.get_InZoneA() || state.get_StateFlag38())
        return;
    state.set_StateFlag39(true);
    StartCoroutineByName(System::String::New(SceneNames::kFlashRoutine).Get());
    // Set in the same pass as the shot, so the next Update returns early even if the trick is
    // still running. Nothing in this class clears it.
    state.set_StateFlag38(true);
    VornaEngine::Renderer& overlay = Require(overlayRenderer);
    overlay.SetEnabled(true);
    Require(photoCamera).Render();
    Require(shutter).PlayNoDelay();
    overlay.SetEnabled(false);
}

Managed::Enumerator ZoneCameraTrigger::FlashRoutine()
{
    VornaEngine::Transform& flash = Require(flashTransform);
    flash.SetLocalScale(flashScaleA);
    Require(flashRenderer).SetEnabled(true);
    // Each size is held for two yields: 0.7, then 2, 4 and 0.7 again, with the pair after the loop
    // holding the last one before the flash is hidden.
    for (const VornaEngine::Vector3* scale : {&flashScaleB, &flashScaleC, &flashScaleA})
    {
        co_yield nullptr;
        co_yield nullptr;
        flash.SetLocalScale(*scale);
    }
    co_yield nullptr;
    co_yield nullptr;
    flashRenderer->SetEnabled(false);
}

VORNA_CLASS_BEGIN(ZoneCameraTrigger, "", "ZoneCameraTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(inside);
    VORNA_FIELD(rider);
    VORNA_FIELD(flashRenderer);
    VORNA_FIELD(flashTransform);
    VORNA_FIELD(flashScaleA);
    VORNA_FIELD(flashScaleB);
    VORNA_FIELD(flashScaleC);
    VORNA_FIELD(photoCamera);
    VORNA_FIELD(overlayRenderer);
    VORNA_FIELD(shutter);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(OnTriggerExit);
    VORNA_METHOD(Update);
    // Update starts the routine by name, so it must be registered under this same constant.
    VORNA_NAMED_METHOD(SceneNames::kFlashRoutine, FlashRoutine);
VORNA_CLASS_END
