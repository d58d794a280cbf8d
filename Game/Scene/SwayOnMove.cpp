/*
 * Turns movement along x into a tilt about z that decays: Update adds each frame's displacement to
 * swayAngle, springs it toward zero and writes it to the transform.
 */
#include "Game/Scene/SwayOnMove.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Internal/XeloMath.h"

using gamerequire::Require;

void SwayOnMove::Construct()
{
    swayGain = 30.0f;
}

void SwayOnMove::Start()
{
    own = GetTransform();
    // Without this the first Update would measure its displacement from an unrelated position and
    // tilt the object at once.
    lastPosition = Require(own).GetPosition();
}

void SwayOnMove::Update()
{
    VornaEngine::Transform& transform = Require(own);
    const VornaEngine::Vector3 position = transform.GetPosition();
    // At the default gain of 30, moving 0.1 along x adds 3 degrees before the spring acts.
    swayAngle += (position.x - lastPosition.x) * swayGain;
    lastPosition = position;
    swayAngle = XeloMath::SpringApproach(swayAngle, 0.0f, 20.0f, VornaEngine::Time::GetDeltaTime());
    // Writes all three angles, so any local x or y rotation is reset to 0.
    transform.SetLocalEulerAngles(VornaEngine::Vector3{0.0f, 0.0f, -swayAngle});
}

VORNA_CLASS_BEGIN(SwayOnMove, "", "SwayOnMove", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(swayGain).Public();
    VORNA_FIELD(lastPosition);
    VORNA_FIELD(own);
    VORNA_FIELD(swayAngle);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
