/*
 * Steers one rigid body from the flags of the RiderController beside it. Start fetches both
 * components, so they must be on the same object, and launches the two-frame freeze; Update then
 * corrects the drag and launches or stops the delayed hold. The running flag links Update with
 * HoldStillAfterDelay.
 */
#include "Game/Rider/ContactAngularDrag.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
namespace CrashNames = GameNames::Crash;

void ContactAngularDrag::Start()
{
    StartCoroutineByName(System::String::New(CrashNames::kFreezeAfterTwoFrames).Get());
    rider = GetComponent<RiderController>();
    body = GetComponent<VornaEngine::Rigidbody>();
}

void ContactAngularDrag::Update()
{
    RiderController& r = Require(rider);
    VornaEngine::Rigidbody& b = Require(body);
    // A true contact flag means that wheel is clear of the ground, so both false is the grounded
    // case.
    const bool contact1 = r.get_Contact1();
    const bool contact2 = r.get_Contact2();
    const float drag = b.GetAngularDrag();
    // Only the first rule that applies acts, and a rule applies only when its value differs.
    if ((contact1 || contact2) && drag != 13.0f)
        b.SetAngularDrag(13.0f);
    else if (r.get_InZoneC() && !(contact1 && contact2) && drag != 15.0f)
        b.SetAngularDrag(15.0f);
    else if (!contact1 && !contact2 && !r.get_InZoneC() && drag != 8.0f)
        b.SetAngularDrag(8.0f);
    // running stays set after the wait has ended, so the hold is not launched again until
    // get_IsStarting has gone false.
    if (!running && r.get_IsStarting())
        StartCoroutineByName(System::String::New(CrashNames::kHoldStillAfterDelay).Get());
    else if (running && !r.get_IsStarting())
    {
        // A sequence that ends within the 2 s, say after 1.5 s, loses its pending hold here; a
        // body already made kinematic is left so.
        StopCoroutine(System::String::New(CrashNames::kHoldStillAfterDelay).Get());
        running = false;
    }
}

Managed::Enumerator ContactAngularDrag::HoldStillAfterDelay()
{
    running = true;
    co_yield VornaEngine::WaitForSeconds(2.0f);
    Require(body).SetIsKinematic(true);
}

Managed::Enumerator ContactAngularDrag::FreezeAfterTwoFrames()
{
    co_yield nullptr;
    co_yield nullptr;
    Require(body).SetIsKinematic(true);
}

VORNA_CLASS_BEGIN(ContactAngularDrag, "", "ContactAngularDrag", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(running);
    VORNA_FIELD(body);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(HoldStillAfterDelay);
    VORNA_METHOD(FreezeAfterTwoFrames);
VORNA_CLASS_END
