/*
 * Start caches the transform that Update turns a little each frame, while ToggleSpin flips the
 * flag Update reads, so a stopped object holds its angle.
 */
#include "Game/EffectObjects/Rotator.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"

void Rotator::Construct()
{
    degreesPerSecond = 15.0f;
    spinning = true;
}

void Rotator::Start()
{
    cachedTransform = GetComponent<VornaEngine::Transform>();
}

void Rotator::Update()
{
    // Multiplying by the frame time makes the speed independent of frame rate: 15 degrees per
    // second over a 0.02 second frame is 0.3 degrees, a full turn in 24 seconds.
    if (spinning)
        gamerequire::Require(cachedTransform)
            .RotateSelfSpaceAxis(VornaEngine::Vector3{0.0f, 0.0f, 1.0f}, degreesPerSecond * VornaEngine::Time::GetDeltaTime());
}

void Rotator::ToggleSpin()
{
    VornaEngine::Debug::LogMessage(System::String::New(GameNames::EffectObjects::kSpinToggled).Get());
    spinning = !spinning;
}

VORNA_CLASS_BEGIN(Rotator, "", "Rotator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(degreesPerSecond).Public();
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(spinning).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(ToggleSpin);
VORNA_CLASS_END
