/*
 * Each frame Update turns the pointer's place into a target offset, eases currentOffset toward it
 * and rebuilds the rotation from the one Start saved. Because it starts from the saved rotation
 * each time, the tilt does not build up over frames.
 */
#include "Game/UI/PointerTilt.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/UnscaledClock.h"

using VornaEngine::Mathf;

namespace
{
constexpr float kFollowRate = 5.0f;

// The coordinate's offset from the centre in half sizes, divided by the range, within ±1.
float Offset(float coordinate, float size, float range)
{
    // With a width of 1000, a pointer at 750 gives (750 - 500) / 500 = 0.5; a range of 0.5 doubles
    // that to 1, the full tilt.
    const float half = size / 2.0f;
    return Mathf::ClampFloat(((coordinate - half) / half) / range, -1.0f, 1.0f);
}
}

void PointerTilt::Construct()
{
    maximumAngles = VornaEngine::Vector2{5.0f, 3.0f};
    range = 1.0f;
}

void PointerTilt::Start()
{
    ownTransform = GetTransform();
    startRotation = ownTransform->GetLocalRotation();
}

void PointerTilt::Update()
{
    const float dt = UnscaledClock::GetDeltaTime();
    const VornaEngine::Vector2 pointer = UICamera::GetLastEventPosition();
    // The limit is written back to the field and keeps Offset from dividing by zero.
    if (range < kMinimumRange)
        range = kMinimumRange;
    const VornaEngine::Vector2 target{Offset(pointer.x, float(VornaEngine::Screen::GetWidth()), range),
                                      Offset(pointer.y, float(VornaEngine::Screen::GetHeight()), range)};
    // The step is clamped, so a frame of 0.2 s or longer (0.2 × 5 = 1) lands on the target without
    // overshooting.
    currentOffset = VornaEngine::Vector2::LerpClamped(currentOffset, target, dt * kFollowRate);
    gamerequire::Require(ownTransform)
        .SetLocalRotation(startRotation * VornaEngine::Quaternion::EulerFromAngles(-currentOffset.y * maximumAngles.y,
                                                                                   currentOffset.x * maximumAngles.x, 0.0f));
}

VORNA_CLASS_BEGIN(PointerTilt, "", "PointerTilt", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(maximumAngles).Public();
    VORNA_FIELD(range).Public();
    VORNA_FIELD(ownTransform);
    VORNA_FIELD(startRotation);
    VORNA_FIELD(currentOffset);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
